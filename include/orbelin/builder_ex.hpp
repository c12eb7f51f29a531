// clsOrbelinEx: clsOrbelin with pattern values that match literally,
// NULL-aware conditions, bound parameters, the list of source tables and a
// strict mode.
//
//   orbelin::clsOrbelinEx b;
//   b.StatementType(orbelin::TYPE_DELETE);
//   b.AddTable(u"Notes");
//   b.EscapeWildcards(true);
//   b.AddSimpleWhereClause(u"Note", orbelin::Value(u"50%"), {}, orbelin::CLAUSE_STARTWITH);
//   b.SQL();               // DELETE FROM Notes WHERE (Note LIKE '50!%%' ESCAPE '!')
//   b.ParameterizedSQL();  // DELETE FROM Notes WHERE (Note LIKE ? ESCAPE '!')
//   b.Parameters();        // Array("50!%%")
//
// It has every member of clsOrbelin and, while its new settings are at their
// defaults, behaves exactly like it. Like AutoQuote, Engine, EscapeWildcards
// and NullComparisons count when a fragment is recorded; ParameterStyle
// counts when ParameterizedSQL is read and Strict when the statement is read.
// Reset keeps them all. The read-only members compute their answer when read,
// change nothing, and fail exactly when reading SQL would.
//
// Enumeration-typed properties take any 32-bit number through a cast; each
// says what it does with numbers outside its list.
// Threads: as for clsOrbelin (builder.hpp): one thread at a time per
// instance, ParameterizedSQL, Parameters and Build included, which share a
// statement kept inside the instance; distinct instances on distinct threads.
#ifndef ORBELIN_BUILDER_EX_HPP_
#define ORBELIN_BUILDER_EX_HPP_

#include <string>
#include <vector>

#include "orbelin/builder.hpp"
#include "orbelin/enums.hpp"
#include "orbelin/export.hpp"
#include "orbelin/statement.hpp"
#include "orbelin/value.hpp"

namespace orbelin {

class ORBELIN_EXPORT clsOrbelinEx : public clsOrbelin {
 public:
  // A new instance: clsOrbelin's defaults, ENGINE_GENERIC, PARAMETER_NATIVE,
  // and EscapeWildcards, NullComparisons and Strict off.
  clsOrbelinEx();
  // A copy or a move is a clsOrbelinEx with the same statement and settings;
  // assignment from a clsOrbelin, and copies the other way, follow
  // "Copies between the classes" in builder.hpp.
  clsOrbelinEx(const clsOrbelinEx& other);
  clsOrbelinEx(clsOrbelinEx&& other) noexcept;
  clsOrbelinEx& operator=(const clsOrbelinEx& other) = default;
  clsOrbelinEx& operator=(clsOrbelinEx&& other) noexcept = default;

  // ---- Settings ---------------------------------------------------------------

  // The database the text is for. ENGINE_GENERIC writes what SQLType says;
  // ENGINE_ACCESS_DAO and ENGINE_ACCESS_ADO set SQLType to SQL_TYPE_ACCESS,
  // the other engines to SQL_TYPE_ANSI, and writing SQLType sets Engine back
  // to ENGINE_GENERIC. Other numbers are ignored. The engine decides the
  // wildcard of pattern conditions ("*" for ENGINE_ACCESS_DAO, "%" for the
  // others), how EscapeWildcards escapes, and whether FULL_JOIN is stored
  // (not for Access nor MySQL). A statement keeps the engine its parts were
  // recorded in: once a column, table, value, condition, sort column or FROM
  // clause is recorded, a different engine (or SQLType while an engine is
  // chosen) throws Error 25130 and changes nothing; Reset frees it again.
  ENGINE_TYPE Engine() const;
  void Engine(ENGINE_TYPE engine);

  // Whether a pattern condition (AutoLike on) on a quoted text value
  // (AutoQuote on) matches the value's characters literally:
  //   ENGINE_ACCESS_DAO, or generic Access:  [ * ? #  ->  [[] [*] [?] [#]
  //   ENGINE_ACCESS_ADO, ENGINE_SQLSERVER:   [ % _    ->  [[] [%] [_]
  //   the others, or generic ANSI:           ! % _ [  ->  !! !% !_ ![
  //                                          and ESCAPE '!' after the pattern
  //   STARTWITH "50%"  ->  Note LIKE '50!%%' ESCAPE '!'
  bool EscapeWildcards() const;
  void EscapeWildcards(bool on);

  // Whether AddSimpleWhereClause asks for a null or empty value with IS NULL:
  // CLAUSE_EQUALS (and CLAUSE_LIKE, which becomes CLAUSE_EQUALS for a value
  // that is not text) records "Col IS NULL", CLAUSE_DOESNOTEQUAL
  // "Col IS NOT NULL", and any other operator fails with Error 94, recording
  // nothing.
  bool NullComparisons() const;
  void NullComparisons(bool on);

  // The placeholders of ParameterizedSQL: PARAMETER_QUESTION "?",
  // PARAMETER_NUMBERED "$1", "$2", ..., PARAMETER_NAMED "@p1", "@p2", ...,
  // PARAMETER_NATIVE (the default) the form of the engine in force when
  // ParameterizedSQL is read: numbered for PostgreSQL, named for SQL Server,
  // "?" for the others and for ENGINE_GENERIC. Other numbers are ignored.
  PARAMETER_STYLE ParameterStyle() const;
  void ParameterStyle(PARAMETER_STYLE style);

  // Whether reading the statement (SQL, ParameterizedSQL, Parameters) first
  // refuses one that does more or less than asked, in this order:
  //   Error 9 (no table list) or 25000 (blank table) for an INSERT as ever;
  //   25060 "Statement has no table" for a SELECT without a FROM source, with
  //     a blank table listed or joined, and an UPDATE or DELETE whose table
  //     is blank (Error 9 when none is listed, as ever);
  //   25040 "Values do not match the columns" for an INSERT or UPDATE without
  //     values, an INSERT whose column list differs in length from its values,
  //     an UPDATE whose columns and values differ in number;
  //   25050 "UPDATE or DELETE without a condition".
  // A refused read changes nothing. While Strict is on, the call that would
  // record a condition refuses, recording nothing and after its other checks:
  //   25120 "Number is not a member of its enumeration" for an Op or Logic
  //     outside CLAUSE_OPERATOR or WHERE_CLAUSE_LOGIC;
  //   25090 "Condition has no value" for an empty value (not with
  //     NullComparisons, which asks with IS NULL);
  //   25100 "Pattern matches every value" for a LIKE, STARTWITH or ENDWITH
  //     text whose pattern has no literal character once escaped;
  //   25110 "Condition is blank" for AddComplexWhereClause of blanks;
  //   25140 "Column is not a name" for an AddSimpleWhereClause column (or
  //     its table) that would be written as SQL rather than as a name: a
  //     part the writer keeps as given, such as one with a parenthesis
  //     ("1=1) OR (id"), or, with AutoBracket off, any text outside quotes.
  bool Strict() const;
  void Strict(bool on);

  // ---- Reading the statement with bound parameters -------------------------------

  // The statement SQL gives, with a placeholder wherever SQL has a literal
  // made from a Value argument: a quoted text, a number of any kind, currency,
  // decimal, date or Boolean given to AddSimpleWhereClause, AddValue,
  // AddValues or ListAddValues. Names, written conditions and FROM clauses,
  // texts recorded with AutoQuote off, NULL and IS NULL stay in the text, as
  // does the ESCAPE clause of a pattern. Placeholders are numbered from 1 in
  // the order they appear. SQL does not change.
  //   b.AddTable(u"T"); b.AddSimpleWhereClause(u"ID", Value(5));
  //   ParameterizedSQL() -> SELECT * FROM T WHERE (ID = ?)
  // The statement is rendered once for this and Parameters: the first of the
  // two to be read keeps it until the instance next changes.
  std::u16string ParameterizedSQL() const;
  // The same in UTF-8; a text holding a lone surrogate fails as SQLUtf8 does.
  std::string ParameterizedSQLUtf8() const;

  // The parameters of ParameterizedSQL in the order of their placeholders, as
  // an array of Values with lower bound 0 (empty when there are none): a
  // quoted text as its text, a pattern as its text with wildcards and escapes,
  // every other value as given, of its own kind (a date as the date).
  Value Parameters() const;

  // ParameterizedSQL and the parameters of Parameters from one rendering,
  // which nothing keeps; fails as ParameterizedSQL does:
  //   orbelin::Statement st = b.Build();
  //   st.text        // SELECT * FROM T WHERE (ID = ?)
  //   st.parameters  // {Value(5)}
  Statement Build() const;
  // The same with the text in UTF-8; a text holding a lone surrogate, which
  // has no UTF-8 form, fails as SQLUtf8 does.
  StatementUtf8 BuildUtf8() const;

  // The distinct tables of the current FROM source as an array of texts with
  // lower bound 0: as many as TableCount counts, in the order it meets them
  // and in the spelling it meets first. Throws as TableCount does.
  Value TableNames() const;

 private:
  const Statement& KeptStatement() const;
};

}  // namespace orbelin

#endif  // ORBELIN_BUILDER_EX_HPP_
