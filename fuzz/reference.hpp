// A plain second implementation of what the builder records and renders,
// written for clarity and not for speed: the fuzz harness compares the
// builder with it after every call. It follows the builder's own choices
// where the builder had a choice (dates as literals of the dialect, empty and
// null values as NULL, JOIN and FROM found as whole words, a blank name not
// counted as a table) and otherwise the rules of the component. Nothing of
// what it checks comes from the library: its texts of numbers and dates, its
// case folding and its word test are its own (reference_text.hpp).
#ifndef ORBELIN_FUZZ_REFERENCE_HPP_
#define ORBELIN_FUZZ_REFERENCE_HPP_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orbelin/enums.hpp"
#include "orbelin/error.hpp"
#include "orbelin/value.hpp"
#include "reference_text.hpp"
#include "render/state.hpp"

namespace orbelin::reference {

using internal::BuilderState;

inline bool Has(std::u16string_view s, char16_t c) { return s.find(c) != s.npos; }

// A name in brackets, each "]" inside doubled.
inline std::u16string Bracketed(std::u16string_view name) {
  std::u16string out = u"[";
  for (char16_t c : name) {
    out += c;
    if (c == u']') out += c;
  }
  return out + u"]";
}

// FormatName: a dotted name part by part as split, any other name trimmed.
inline std::u16string FormatName(std::u16string_view name, bool bracket) {
  std::size_t dots = 0;
  for (char16_t c : name) dots += c == u'.';
  if (dots == 0) {
    const std::u16string_view t = Trim(name);
    if (bracket && (t.empty() || t[0] != u'[') && !Has(t, u'(') && Has(t, u' ')) {
      return Bracketed(t);
    }
    return std::u16string(t);
  }
  if (dots >= 32767) throw Error::FromNumber(kErrOverflow);
  std::u16string out;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = name.find(u'.', begin);
    const std::u16string_view part = name.substr(begin, end == name.npos ? name.npos : end - begin);
    if (bracket && Has(part, u' ') && !Has(part, u'(') && !Has(part, u')') && !Has(part, u'[')) {
      out += Bracketed(part);
    } else {
      out += Trim(part);
    }
    if (end == name.npos) return out;
    out += u'.';
    begin = end + 1;
  }
}

inline std::u16string ColumnText(std::u16string_view field, std::u16string_view table,
                                 bool bracket) {
  std::u16string out;
  if (!table.empty()) out = FormatName(table, bracket) + u".";
  return out + FormatName(field, bracket);
}

inline std::u16string QuoteText(std::u16string_view text) {
  std::u16string out = u"'";
  for (char16_t c : text) {
    out += c;
    if (c == u'\'') out += c;
  }
  return out + u"'";
}

inline std::u16string_view OperatorText(std::int32_t op) {
  switch (op) {
    case CLAUSE_LIKE:
    case CLAUSE_STARTWITH:
    case CLAUSE_ENDWITH:
      return u"LIKE";
    case CLAUSE_GREATERTHAN:
      return u">";
    case CLAUSE_LESSTHAN:
      return u"<";
    case CLAUSE_GREATERTHANOREQUAL:
      return u">=";
    case CLAUSE_LESSTHANOREQUAL:
      return u"<=";
    case CLAUSE_DOESNOTEQUAL:
      return u"<>";
    default:
      return u"=";
  }
}

inline std::u16string DateLiteral(const Value& v, std::int32_t sql_type) {
  const std::u16string delimiter = sql_type == SQL_TYPE_ACCESS ? u"#" : u"'";
  return delimiter + reference::TextForm(v) + delimiter;
}

// The text AddSimpleWhereClause records, with op already downgraded.
inline std::u16string Condition(const BuilderState& s, std::u16string_view field,
                                std::u16string_view table, std::int32_t op, const Value& value) {
  const Value& v = value.deref();
  std::u16string out = ColumnText(field, table, s.auto_bracket);
  out += u" ";
  out += OperatorText(op);
  out += u" ";
  const bool pattern = op == CLAUSE_LIKE || op == CLAUSE_STARTWITH || op == CLAUSE_ENDWITH;
  if (!pattern) {
    if (v.kind() == kDate) return out + DateLiteral(v, s.sql_type);
    const std::u16string text = reference::ToText(v);
    return out + (v.kind() == kText && s.auto_quote ? QuoteText(text) : text);
  }
  const std::u16string w = s.sql_type == SQL_TYPE_ACCESS ? u"*" : u"%";
  std::u16string p = reference::ToText(v);
  if (s.auto_like && op != CLAUSE_STARTWITH) p = w + p;
  if (s.auto_like && op != CLAUSE_ENDWITH) p += w;
  return out + (s.auto_quote ? QuoteText(p) : p);
}

// The entry AddValue and AddValues record for one argument.
inline Value ValueEntry(const BuilderState& s, const Value& arg) {
  const Value& v = arg.deref();
  if (v.kind() == kEmpty) return Value();
  if (v.kind() == kDate) return Value(DateLiteral(v, s.sql_type));
  if (v.kind() == kText) return Value(s.auto_quote ? QuoteText(v.text()) : v.text());
  return Value(reference::ToText(v));
}

// What a write of ComplexFromClause stores: trimmed, without a leading FROM
// that stands as a word of its own.
inline std::u16string FromClause(std::u16string_view clause) {
  std::u16string_view t = Trim(clause);
  if (t.size() >= 4 && SameNoCase(t.substr(0, 4), u"FROM") &&
      (t.size() == 4 || !IsWordChar(t[4]))) {
    t = Trim(t.substr(4));
  }
  return std::u16string(t);
}

inline std::u16string_view FirstWord(std::u16string_view s) { return s.substr(0, s.find(u' ')); }

inline std::int32_t CountDistinct(const std::vector<std::u16string_view>& names) {
  std::vector<std::u16string_view> seen;
  for (std::u16string_view n : names) {
    if (n.empty()) continue;
    bool found = false;
    for (std::u16string_view m : seen) found = found || SameNoCase(n, m);
    if (!found) seen.push_back(n);
  }
  return seen.empty() ? 1 : static_cast<std::int32_t>(seen.size());
}

inline std::int32_t TableCount(const BuilderState& s) {
  if (s.from.tables()) return static_cast<std::int32_t>(s.from.tables()->size());
  if (!s.from.clause().empty()) {
    const std::u16string_view c = s.from.clause();
    // Every JOIN that stands as a word, left to right.
    std::vector<std::size_t> joins;
    for (std::size_t i = 0; i + 4 <= c.size(); ++i) {
      if (SameNoCase(c.substr(i, 4), u"JOIN") && (i == 0 || !IsWordChar(c[i - 1])) &&
          (i + 4 == c.size() || !IsWordChar(c[i + 4]))) {
        joins.push_back(i);
      }
    }
    if (joins.size() >= 32767) throw Error::FromNumber(kErrOverflow);
    std::vector<std::u16string_view> names{FirstWord(c)};
    for (std::size_t k = 0; k < joins.size(); ++k) {
      const std::size_t begin = joins[k] + 4;
      const std::size_t end = k + 1 < joins.size() ? joins[k + 1] : c.size();
      const std::u16string_view piece = Trim(c.substr(begin, end - begin));
      if (piece.empty()) throw Error::FromNumber(kErrSubscriptOutOfRange);
      names.push_back(FirstWord(piece));
    }
    return CountDistinct(names);
  }
  if (!s.from.join()) return 0;
  return CountDistinct({s.from.join()->table1, s.from.join()->table2});
}

// ---- Values and lists ---------------------------------------------------------

// Visits the items of a list: a collection's in order; an array's from
// position 0 when it exists, else from 1, to the upper bound of the first
// dimension, each read with one position.
template <typename Visit>
void Walk(const Value& list, Visit visit) {
  const Value& v = list.deref();
  if (const Collection* c = v.collection()) {
    for (const Value& item : *c) {
      if (!visit(item)) return;
    }
    return;
  }
  const ArrayData& a = v.array();
  if (a.bounds.empty()) throw Error::FromNumber(kErrSubscriptOutOfRange);
  const std::int64_t lower = a.bounds[0].lower, upper = a.bounds[0].upper;
  const bool one_dimension = a.bounds.size() == 1;
  const std::int64_t start = one_dimension && lower <= 0 && 0 <= upper ? 0 : 1;
  for (std::int64_t p = start; p <= upper; ++p) {
    if (!one_dimension || p < lower) throw Error::FromNumber(kErrSubscriptOutOfRange);
    if (!visit(a.elements[static_cast<std::size_t>(p - lower)])) return;
  }
}

inline bool IsList(const Value& v) {
  const Value& d = v.deref();
  return d.collection() != nullptr || d.is_array();
}

inline bool ValidItem(const Value& item) {
  switch (static_cast<std::int32_t>(item.kind())) {
    case 10:
    case 22:
    case 13:
    case 25:
    case 36:
    case 48:
    case 8192:
    case 8204:
      return false;
    default:
      return true;
  }
}

inline bool Valid(const Value& value) {
  const Value& v = value.deref();
  if (v.kind() == kObject && v.collection() == nullptr) return false;
  if (IsList(v)) {
    bool valid = true;
    Walk(v, [&](const Value& item) { return valid = ValidItem(item); });
    return valid;
  }
  switch (static_cast<std::int32_t>(v.kind())) {
    case 9:
    case 10:
    case 13:
    case 36:
    case 8192:
      return false;
    default:
      return true;
  }
}

inline bool HasText(const Value& value) {
  const Value& v = value.deref();
  if (v.kind() == kEmpty || v.kind() == kNull) return false;
  return !reference::TextForm(v).empty();
}

// ---- Rendering ----------------------------------------------------------------

inline void Walkable(std::size_t count) {
  if (count >= 32767) throw Error::FromNumber(kErrOverflow);
}

inline std::u16string Joined(const internal::TextList& list, std::u16string_view separator) {
  std::u16string out;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (k != 0) out += separator;
    out += list[k];
  }
  return out;
}

inline std::u16string ValueText(const Value& v, std::int32_t sql_type) {
  switch (v.kind()) {
    case kEmpty:
    case kNull:
      return u"NULL";
    case kDate:
      return DateLiteral(v, sql_type);
    default:
      return reference::TextForm(v);
  }
}

inline std::u16string Conditions(const BuilderState& s) {
  std::u16string out;
  for (std::size_t k = 0; k < s.where_items.size(); ++k) {
    out += k == 0 ? u" WHERE" : (s.where_items.info(k).logic == LOGIC_AND ? u" AND" : u" OR");
    out += u" (";
    out += s.where_items[k];
    out += u")";
  }
  return out;
}

inline std::u16string Qualified(std::u16string_view table, std::u16string_view field) {
  if (Has(field, u'.')) return std::u16string(field);
  return std::u16string(table) + u"." + std::u16string(field);
}

inline std::u16string Render(const BuilderState& s) {
  switch (s.statement_type) {
    case TYPE_SELECT: {
      if (s.from.empty()) return u"";
      Walkable(s.field_items.size());
      std::u16string out = u"SELECT ";
      out += s.field_items.empty() ? u"* " : Joined(s.field_items, u", ") + u" ";
      out += u"FROM ";
      if (!s.from.clause().empty()) {
        out += s.from.clause();
      } else if (s.from.tables()) {
        out += Joined(s.from.tables()->names(), u", ");
      } else {
        const internal::JoinSource& j = *s.from.join();
        const std::int32_t type = s.from.join_type();
        const bool access = s.sql_type == SQL_TYPE_ACCESS;
        const char16_t* word = type == LEFT_JOIN    ? u" LEFT "
                               : type == RIGHT_JOIN ? u" RIGHT "
                               : type == FULL_JOIN  ? (access ? u" INNER " : u" FULL ")
                                                    : (access ? u"INNER " : u"");
        out += j.table1 + u" " + word + u"JOIN " + j.table2 + u" ON " +
               Qualified(j.table1, j.field1) + u" " + std::u16string(OperatorText(j.op)) + u" " +
               Qualified(j.table2, j.field2);
      }
      out += Conditions(s);
      for (std::size_t k = 0; k < s.order_items.size(); ++k) {
        out += k == 0 ? u" ORDER BY " : u", ";
        out += s.order_items[k];
        if (s.order_items.info(k).descending) out += u" DESC";
      }
      return out;
    }
    case TYPE_INSERT: {
      if (!s.from.tables()) throw Error::FromNumber(kErrSubscriptOutOfRange);
      if (Trim((*s.from.tables())[0]).empty()) throw Error::FromNumber(kErrTableNameNotSet);
      Walkable(s.field_items.size());
      Walkable(s.value_items.size());
      std::u16string out = u"INSERT INTO " + std::u16string((*s.from.tables())[0]);
      if (!s.field_items.empty()) out += u" (" + Joined(s.field_items, u", ") + u")";
      if (!s.value_items.empty()) {
        out += u" VALUES (";
        for (std::size_t k = 0; k < s.value_items.size(); ++k) {
          if (k != 0) out += u", ";
          out += ValueText(s.value_items[k], s.sql_type);
        }
        out += u")";
      }
      return out;
    }
    case TYPE_UPDATE: {
      if (!s.from.tables()) throw Error::FromNumber(kErrSubscriptOutOfRange);
      if (s.field_items.empty() || s.value_items.empty() || (*s.from.tables())[0].empty())
        return u"";
      const std::size_t n = std::min(s.field_items.size(), s.value_items.size());
      Walkable(n);
      Walkable(s.where_items.size());
      std::u16string out = u"UPDATE " + std::u16string((*s.from.tables())[0]) + u" SET ";
      for (std::size_t k = 0; k < n; ++k) {
        if (k != 0) out += u", ";
        out += std::u16string(s.field_items[k]) + u" = " + ValueText(s.value_items[k], s.sql_type);
      }
      return out + Conditions(s);
    }
    case TYPE_DELETE: {
      if (!s.from.tables()) throw Error::FromNumber(kErrSubscriptOutOfRange);
      if ((*s.from.tables())[0].empty()) return u"";
      Walkable(s.where_items.size());
      return u"DELETE FROM " + std::u16string((*s.from.tables())[0]) + Conditions(s);
    }
    default:
      return u"";
  }
}

}  // namespace orbelin::reference

#endif  // ORBELIN_FUZZ_REFERENCE_HPP_
