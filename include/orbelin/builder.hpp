// clsOrbelin: builds the text of one SQL statement from its pieces.
//
//   orbelin::clsOrbelin b;
//   b.AddField(u"First Name");                 // records [First Name]
//   b.AddField(u"Age");
//   b.AddTable(u"Customers");
//   b.AddSimpleWhereClause(u"Last Name", u"O'Brien");
//   b.AddOrderClause(u"Age", orbelin::Value(true));
//   b.SQL();  // SELECT [First Name], Age FROM Customers
//             //   WHERE ([Last Name] = 'O''Brien') ORDER BY Age DESC   (one line)
//
// Every input operation formats its arguments at once and records finished
// text, so a setting (AutoBracket, AutoQuote, AutoLike, SQLType) applies to
// what is recorded after it changes. Nothing is rendered until SQL() is read.
//
// A failing operation throws orbelin::Error and stops at once. Unless its
// comment says otherwise, what it recorded before the failure stays recorded.
// An operation that runs out of memory throws std::bad_alloc and changes
// nothing (the Op written back by AddSimpleWhereClause aside).
// Enumeration-typed properties and parameters take any 32-bit number through
// a cast (static_cast<CLAUSE_OPERATOR>(n)); the defaults are those of enums.hpp.
// A value parameter is a ValueView (value_view.hpp): a text, a number or a
// Value, read where the caller holds it during the call.
//
// Copies between the classes. An instance stays the class it was made as:
// copying, moving or assigning brings it the statement (every fragment as it
// was recorded, under the settings in force then) and the settings its own
// class has, never the other class's.
//   - A clsOrbelinEx assigned a clsOrbelin, also through a clsOrbelin& (as
//     in `void Reset(clsOrbelin& b) { b = clsOrbelin(); }`), takes the lists,
//     the FROM source, StatementType, SQLType and the Auto settings, and
//     keeps its Engine, EscapeWildcards, NullComparisons, ParameterStyle and
//     Strict; with an engine set, SQLType stays the engine's. Values the
//     clsOrbelin recorded stay in ParameterizedSQL's text as literals, as its
//     conditions do; what the clsOrbelinEx records after binds as ever.
//   - A clsOrbelin copied, moved or assigned from a clsOrbelinEx takes the
//     same parts and none of the clsOrbelinEx's settings: it holds the
//     fragments as recorded (an engine's quoting, IS NULL) and records and
//     reads as a clsOrbelin from then on.
// A moved-from instance is a new one of its own class.
//
// Threads. An instance may be used by one thread at a time, reads included
// (SQL and the reads of clsOrbelinEx keep work for the next read); distinct
// instances may be used on distinct threads at once. The library's only
// shared data are constant tables and each thread's spare buffers
// (<orbelin/spare_buffers.hpp>: ReleaseSpareBuffers, SetSpareBufferLimit), which no
// other thread touches.
#ifndef ORBELIN_BUILDER_HPP_
#define ORBELIN_BUILDER_HPP_

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "orbelin/enums.hpp"
#include "orbelin/export.hpp"
#include "orbelin/value.hpp"
#include "orbelin/value_view.hpp"

namespace orbelin {

namespace internal {
struct BuilderState;
struct StateAccess;
}  // namespace internal

class clsOrbelinEx;

class ORBELIN_EXPORT clsOrbelin {
 public:
  // A new instance: a SELECT in the ANSI dialect with every list empty and
  // AutoBracket, AutoLike and AutoQuote on.
  clsOrbelin();
  ~clsOrbelin();
  clsOrbelin(const clsOrbelin& other);
  clsOrbelin& operator=(const clsOrbelin& other);
  // A moved-from instance is a new one: empty lists, default settings.
  clsOrbelin(clsOrbelin&& other) noexcept;
  clsOrbelin& operator=(clsOrbelin&& other) noexcept;

  // ---- State ----------------------------------------------------------------

  // Empties every list and the FROM source and sets StatementType to
  // TYPE_SELECT; keeps SQLType and the Auto settings.
  void Reset();
  void ClearFromClause();   // tables, join and written FROM clause; JoinType back to INNER_JOIN
  void ClearWhereClause();  // conditions
  void ClearOrderClause();  // sort columns
  void ClearFields();       // columns
  void ClearValues();       // values

  // ---- Settings ---------------------------------------------------------------

  bool AutoBracket() const;  // bracket names holding blanks: "Order Date" -> [Order Date]
  void AutoBracket(bool on);
  bool AutoLike() const;  // add the dialect's wildcards to pattern conditions
  void AutoLike(bool on);
  bool AutoQuote() const;  // quote text values: O'Brien -> 'O''Brien'
  void AutoQuote(bool on);

  // A number up to 3 (negative ones included) is stored; anything greater,
  // TYPE_OTHER among them, stores TYPE_SELECT.
  STATEMENT_TYPE StatementType() const;
  void StatementType(STATEMENT_TYPE type);

  // Only SQL_TYPE_ACCESS and SQL_TYPE_ANSI are stored; other numbers are ignored.
  SQL_TYPE SQLType() const;
  void SQLType(SQL_TYPE dialect);

  // ---- Columns, tables, sort columns ----------------------------------------

  // Records a column, prefixed by its table when TableName is not "":
  // AddField(u"Order Date", u"Sales Data") records [Sales Data].[Order Date].
  // Throws Error 6 for a name with 32767 or more dots; nothing is recorded.
  void AddField(std::u16string_view FieldName, std::u16string_view TableName = kOmittedText);

  // Adds a table unless one of the same name in any letter case is listed, and
  // in either case clears the join and the written FROM clause. Throws Error 6
  // when 32767 tables are listed or for a name with 32767 or more dots;
  // nothing changes then.
  void AddTable(std::u16string_view TableName);

  // Records a sort column, descending when OrderDesc converts to true. Throws
  // Error 13 (94 for null) when OrderDesc has no Boolean form, Error 6 at 32767
  // sort columns or for a name with 32767 or more dots; nothing is recorded.
  void AddOrderClause(std::u16string_view FieldName,
                      const Value& OrderDesc = Value(kDefaultOrderDesc),
                      std::u16string_view TableName = kOmittedText);

  // Records a condition written in full, unchanged. Logic joins it to the
  // conditions before it (0 is AND, any other number OR). Throws Error 6 at
  // 32767 conditions; nothing is recorded.
  void AddComplexWhereClause(std::u16string_view Clause, WHERE_CLAUSE_LOGIC Logic = kDefaultLogic);

  // ---- Conditions -----------------------------------------------------------

  // Records one condition built from a column, an operator and a value:
  //   AddSimpleWhereClause(u"Name", u"Sm", {}, CLAUSE_STARTWITH)  ->  Name LIKE 'Sm%'
  // CLAUSE_LIKE with a value that is not text compares with "=" instead.
  // Throws Error 25020 for a value of a refused kind, Error 6 at 32767
  // conditions, Error 94 for a null value; nothing is recorded in any case.
  void AddSimpleWhereClause(std::u16string_view FieldName, const Value& value,
                            std::u16string_view TableName = kOmittedText,
                            CLAUSE_OPERATOR Op = kDefaultOp,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic);
  // The same, with Op read and written back: a CLAUSE_LIKE on a value that is
  // not text leaves *Op as CLAUSE_EQUALS, even when the call then fails.
  void AddSimpleWhereClause(std::u16string_view FieldName, const Value& value,
                            std::u16string_view TableName, CLAUSE_OPERATOR* Op,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic);
  // A value given in any other form (a text, a number) is read through a
  // view, so that a text is not copied first.
  void AddSimpleWhereClause(std::u16string_view FieldName, const ValueView& value,
                            std::u16string_view TableName = kOmittedText,
                            CLAUSE_OPERATOR Op = kDefaultOp,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic);
  void AddSimpleWhereClause(std::u16string_view FieldName, const ValueView& value,
                            std::u16string_view TableName, CLAUSE_OPERATOR* Op,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic);
  template <detail::ViewedArgument T>
  void AddSimpleWhereClause(std::u16string_view FieldName, const T& value,
                            std::u16string_view TableName = kOmittedText,
                            CLAUSE_OPERATOR Op = kDefaultOp,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic) {
    AddSimpleWhereClause(FieldName, ValueView(value), TableName, Op, Logic);
  }
  template <detail::ViewedArgument T>
  void AddSimpleWhereClause(std::u16string_view FieldName, const T& value,
                            std::u16string_view TableName, CLAUSE_OPERATOR* Op,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic) {
    AddSimpleWhereClause(FieldName, ValueView(value), TableName, Op, Logic);
  }

  // ---- Column and value lists -----------------------------------------------

  // Records each argument, converted to text, as a column. Throws Error 25020
  // at an argument of a refused kind; the columns before it stay recorded.
  void AddFields(std::span<const Value> args);
  void AddFields(std::initializer_list<Value> args) {
    AddFields(std::span(args.begin(), args.size()));
  }

  // Records each argument as a value, quoting texts when AutoQuote is on.
  // Every argument is checked first: on Error 25020 nothing is recorded.
  //   AddValues({u"Smith", 42, name})   a text, a number, a std::u16string
  void AddValues(std::span<const Value> args);
  void AddValues(std::span<const ValueView> args);
  void AddValues(std::initializer_list<ValueView> args) {
    AddValues(std::span(args.begin(), args.size()));
  }

  // Records one value. Throws Error 25020 for a refused kind, 94 for null,
  // 13 for an array; nothing is recorded.
  void AddValue(const Value& value);
  // A value in any other form (a text, a number), read through a view.
  void AddValue(const ValueView& value);
  template <detail::ViewedArgument T>
  void AddValue(const T& value) {
    AddValue(ValueView(value));
  }

  // Records each element of an array or collection as a column, prefixed by
  // TableName when it is not ""; elements without text are skipped. Throws
  // Error 25010 when FieldList is neither (nothing recorded) and 25030 at an
  // invalid element (the columns before it stay).
  void ListAddFields(const Value& FieldList, std::u16string_view TableName = kOmittedText);

  // Records each element of an array or collection as a value: texts quoted
  // when AutoQuote is on, any other element as the Value it is. Errors as for
  // ListAddFields.
  void ListAddValues(const Value& ValueList);
  // The same for the elements of a list the caller holds, as the array of
  // their Values would record them:
  //   const ValueView items[] = {u"Smith", name, 42};
  //   b.ListAddValues(items);
  void ListAddValues(std::span<const ValueView> ValueList);
  template <std::size_t N>
  void ListAddValues(const ValueView (&ValueList)[N]) {
    ListAddValues(std::span<const ValueView>(ValueList));
  }

  // ---- FROM sources -----------------------------------------------------------

  // Sets up a join of two tables on one pair of columns, replacing the table
  // list and the written FROM clause:
  //   SetupJoin(u"Customers", u"ID", u"Orders", u"CustomerID")
  //   -> FROM Customers JOIN Orders ON Customers.ID = Orders.CustomerID  (ANSI)
  // JoinType 1 to 3 (and 4 in the ANSI dialect) is stored; any other number,
  // 0 when omitted, keeps the current join type. Throws Error 6 for a name with
  // 32767 or more dots; nothing changes then.
  void SetupJoin(std::u16string_view Table1, std::u16string_view Field1, std::u16string_view Table2,
                 std::u16string_view Field2, CLAUSE_OPERATOR Op = kDefaultOp,
                 JOIN_TYPE JoinType = kOmittedJoinType);

  // The kind of join: 1 to 4 are stored (FULL_JOIN in both dialects), any
  // other number is ignored.
  JOIN_TYPE JoinType() const;
  void JoinType(JOIN_TYPE join_type);

  // A FROM clause written as text, stored trimmed and without a leading FROM;
  // writing it replaces the table list and the join.
  std::u16string ComplexFromClause() const;
  void ComplexFromClause(std::u16string_view clause);

  // The number of distinct tables the current FROM source names. Throws
  // Error 9 for a written clause with nothing after a JOIN and Error 6 for one
  // with 32767 or more JOINs.
  std::int32_t TableCount() const;

  // ---- Rendering ----------------------------------------------------------------

  // Renders the statement. Throws Error 9 for an INSERT, UPDATE or DELETE with
  // no table, Error 25000 for an INSERT whose table is blank and Error 6 for a
  // list of 32767 or more entries where it cannot be dropped; a failed read
  // changes nothing.
  std::u16string SQL();

  // ---- UTF-8 -------------------------------------------------------------------
  //
  // Each operation that takes text also takes UTF-8 in std::string_view, and
  // the two texts it gives can be read as UTF-8 std::string:
  //
  //   b.AddField("Prénom");
  //   b.AddTable("Clients");
  //   b.AddSimpleWhereClause("Ville", "Zürich");
  //   std::string sql = b.SQLUtf8();  // SELECT Prénom FROM Clients WHERE (Ville = 'Zürich')
  //
  // Each behaves exactly as the UTF-16 operation of the same name: its texts
  // are converted once and the UTF-16 operation does the rest, so settings,
  // errors and what stays recorded are the same. A malformed UTF-8 sequence
  // throws Error 13 before anything is recorded, as Value(std::string_view)
  // does. A u"..." literal chooses the UTF-16 form
  // and a "..." literal this one; the texts of one call are all of one kind.
  // An omitted text is empty in either form. SQLUtf8 and ComplexFromClauseUtf8
  // throw Error 25080 for a text holding a lone surrogate, which UTF-8 cannot
  // carry unchanged.
  void AddField(std::string_view FieldName, std::string_view TableName = {});
  void AddTable(std::string_view TableName);
  void AddOrderClause(std::string_view FieldName, const Value& OrderDesc = Value(kDefaultOrderDesc),
                      std::string_view TableName = {});
  void AddComplexWhereClause(std::string_view Clause, WHERE_CLAUSE_LOGIC Logic = kDefaultLogic);
  void AddSimpleWhereClause(std::string_view FieldName, const Value& value,
                            std::string_view TableName = {}, CLAUSE_OPERATOR Op = kDefaultOp,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic);
  void AddSimpleWhereClause(std::string_view FieldName, const Value& value,
                            std::string_view TableName, CLAUSE_OPERATOR* Op,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic);
  void AddSimpleWhereClause(std::string_view FieldName, const ValueView& value,
                            std::string_view TableName = {}, CLAUSE_OPERATOR Op = kDefaultOp,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic);
  void AddSimpleWhereClause(std::string_view FieldName, const ValueView& value,
                            std::string_view TableName, CLAUSE_OPERATOR* Op,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic);
  template <detail::ViewedArgument T>
  void AddSimpleWhereClause(std::string_view FieldName, const T& value,
                            std::string_view TableName = {}, CLAUSE_OPERATOR Op = kDefaultOp,
                            WHERE_CLAUSE_LOGIC Logic = kDefaultLogic) {
    AddSimpleWhereClause(FieldName, ValueView(value), TableName, Op, Logic);
  }
  template <detail::ViewedArgument T>
  void AddSimpleWhereClause(std::string_view FieldName, const T& value, std::string_view TableName,
                            CLAUSE_OPERATOR* Op, WHERE_CLAUSE_LOGIC Logic = kDefaultLogic) {
    AddSimpleWhereClause(FieldName, ValueView(value), TableName, Op, Logic);
  }
  void ListAddFields(const Value& FieldList, std::string_view TableName);
  void SetupJoin(std::string_view Table1, std::string_view Field1, std::string_view Table2,
                 std::string_view Field2, CLAUSE_OPERATOR Op = kDefaultOp,
                 JOIN_TYPE JoinType = kOmittedJoinType);
  void ComplexFromClause(std::string_view clause);
  std::string ComplexFromClauseUtf8() const;
  std::string SQLUtf8();

 private:
  friend struct internal::StateAccess;
  friend class clsOrbelinEx;

  // AddValue and AddSimpleWhereClause for a Value, as an earlier build of
  // this version exported them.
  void AddValueOf(const Value& value);
  void AddConditionOf(std::u16string_view FieldName, const Value& value,
                      std::u16string_view TableName, CLAUSE_OPERATOR* Op, WHERE_CLAUSE_LOGIC Logic);

  // A clsOrbelinEx's core, made, copied or moved as one: the class of an
  // instance is fixed when it is made (see "Copies between the classes").
  struct Extended {};
  explicit clsOrbelin(Extended);
  clsOrbelin(const clsOrbelin& other, Extended);
  clsOrbelin(clsOrbelin&& other, Extended) noexcept;

  // The state, for a change (which first drops a statement a clsOrbelinEx
  // keeps for its next read) and for a read. Defined where the state's type
  // is known, inside the library.
  internal::BuilderState& state();
  const internal::BuilderState& state() const noexcept;
  void DropKeptStatement() const noexcept;
  // Replaces the state by a new one of this instance's class.
  void Renew() noexcept;
  void CopyFrom(const clsOrbelin& other);
  void MoveFrom(clsOrbelin& other) noexcept;

  // ABI of liborbelin.so.1: the state lives inside the instance, so that
  // making one costs no allocation of its own, in this many bytes. The
  // library checks that its state fits; growing beyond this size or
  // alignment changes the layout of every class here and needs a new
  // SOVERSION (see README, "ABI").
  static constexpr std::size_t kStateSize = 872;
  // No more than every allocator gives: 32-bit Windows' malloc aligns to 8,
  // though its compilers take operator new to align to 16.
  static constexpr std::size_t kStateAlignment = 8;

  alignas(kStateAlignment) unsigned char state_[kStateSize];
  // Whether the state keeps a statement read with its parameters, which the
  // next change drops.
  mutable bool statement_kept_ = false;
  // Whether this is a clsOrbelinEx's core; it stays with the instance.
  bool extended_ = false;
};

}  // namespace orbelin

#endif  // ORBELIN_BUILDER_HPP_
