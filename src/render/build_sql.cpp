#include "render/build_sql.hpp"

#include "builder/formatting.hpp"
#include "builder/text_util.hpp"
#include "builder/value_text.hpp"
#include "orbelin/error.hpp"

namespace orbelin {
namespace internal {
namespace {

// Lists are walked with a 16-bit position that is advanced once more after the
// last entry, so a list of this many entries overflows it. Where rendering is
// strict that fails the statement; in the FROM, WHERE and ORDER BY parts of a
// SELECT the overflow is dropped and the list stands rendered in full.
constexpr std::size_t kOverflowingCount = kMaxPosition;

void CheckWalk(std::size_t count) {
  if (count >= kOverflowingCount) throw Error::FromNumber(kErrOverflow);
}

void AppendJoined(std::u16string& out, const TextList& list, std::u16string_view separator) {
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (k != 0) out.append(separator);
    out.append(list[k]);
  }
}

// A value of INSERT or UPDATE: a stored null or empty Value is SQL NULL, a
// stored date the dialect's date literal, anything else its text form.
void AppendValue(std::u16string& out, const Value& v, std::int32_t sql_type) {
  switch (v.kind()) {
    case kText:
      out.append(v.text());
      return;
    case kEmpty:
    case kNull:
      out.append(u"NULL");
      return;
    case kDate:
      out.append(DateLiteral(v, sql_type));
      return;
    default:
      AppendTextForm(out, v);
  }
}

void AppendJoin(std::u16string& out, const BuilderState& s) {
  out.append(s.join_table1);
  out.push_back(u' ');
  const bool access = s.sql_type == SQL_TYPE_ACCESS;
  switch (s.join_type) {
    case LEFT_JOIN: out.append(u" LEFT "); break;
    case RIGHT_JOIN: out.append(u" RIGHT "); break;
    // The Access dialect has no full join; it is written as an inner one.
    case FULL_JOIN: out.append(access ? u" INNER " : u" FULL "); break;
    default: out.append(access ? u"INNER " : u""); break;
  }
  out.append(u"JOIN ");
  out.append(s.join_table2);
  out.append(u" ON ");
  // A column that holds a "." is taken as qualified already.
  auto append_column = [&out](std::u16string_view table, std::u16string_view field) {
    if (field.find(u'.') == std::u16string_view::npos) {
      out.append(table);
      out.push_back(u'.');
    }
    out.append(field);
  };
  append_column(s.join_table1, s.join_field1);
  out.push_back(u' ');
  out.append(OperatorText(s.join_op));
  out.push_back(u' ');
  append_column(s.join_table2, s.join_field2);
}

void AppendConditions(std::u16string& out, const BuilderState& s) {
  for (std::size_t k = 0; k < s.where_items.size(); ++k) {
    if (k == 0) {
      out.append(u" WHERE");
    } else {
      out.append(s.where_logic[k] == LOGIC_AND ? u" AND" : u" OR");
    }
    out.append(u" (");
    out.append(s.where_items[k]);
    out.push_back(u')');
  }
}

void AppendSort(std::u16string& out, const BuilderState& s) {
  for (std::size_t k = 0; k < s.order_items.size(); ++k) {
    out.append(k == 0 ? u" ORDER BY " : u", ");
    out.append(s.order_items[k]);
    if (s.order_desc_flags[k]) out.append(u" DESC");
  }
}

// An upper bound of the statement's length, so the text is allocated once.
std::size_t EstimateLength(const BuilderState& s) {
  std::size_t n = 64 + s.complex_from_clause.size() + 2 * s.join_table1.size() +
                  2 * s.join_table2.size() + s.join_field1.size() + s.join_field2.size();
  n += s.field_items.total_length() * 2 + 5 * s.field_items.size();
  n += s.tables.names().total_length() + 2 * s.tables.size();
  n += s.where_items.total_length() + 8 * s.where_items.size();
  n += s.order_items.total_length() + 7 * s.order_items.size();
  for (const Value& v : s.value_items) n += (v.kind() == kText ? v.text().size() : 24) + 5;
  return n;
}

void RenderSelect(std::u16string& out, const BuilderState& s) {
  if (s.tables.empty() && !s.has_join && s.complex_from_clause.empty()) return;
  CheckWalk(s.field_items.size());
  out.append(u"SELECT ");
  if (s.field_items.empty()) {
    out.append(u"* ");
  } else {
    AppendJoined(out, s.field_items, u", ");
    out.push_back(u' ');
  }
  out.append(u"FROM ");
  if (!s.complex_from_clause.empty()) {
    out.append(s.complex_from_clause);
  } else if (!s.tables.empty()) {
    AppendJoined(out, s.tables.names(), u", ");
  } else {
    AppendJoin(out, s);
  }
  AppendConditions(out, s);
  AppendSort(out, s);
}

void RenderInsert(std::u16string& out, const BuilderState& s) {
  if (s.tables.empty()) throw Error::FromNumber(kErrSubscriptOutOfRange);
  if (Trim(s.tables[0]).empty()) throw Error::FromNumber(kErrTableNameNotSet);
  CheckWalk(s.field_items.size());
  CheckWalk(s.value_items.size());
  out.append(u"INSERT INTO ");
  out.append(s.tables[0]);
  if (!s.field_items.empty()) {
    out.append(u" (");
    AppendJoined(out, s.field_items, u", ");
    out.push_back(u')');
  }
  if (!s.value_items.empty()) {
    out.append(u" VALUES (");
    for (std::size_t k = 0; k < s.value_items.size(); ++k) {
      if (k != 0) out.append(u", ");
      AppendValue(out, s.value_items[k], s.sql_type);
    }
    out.push_back(u')');
  }
}

void RenderUpdate(std::u16string& out, const BuilderState& s) {
  if (s.tables.empty()) throw Error::FromNumber(kErrSubscriptOutOfRange);
  if (s.field_items.empty() || s.value_items.empty() || s.tables[0].empty()) return;
  const std::size_t n = std::min(s.field_items.size(), s.value_items.size());
  CheckWalk(n);
  CheckWalk(s.where_items.size());
  out.append(u"UPDATE ");
  out.append(s.tables[0]);
  out.append(u" SET ");
  for (std::size_t k = 0; k < n; ++k) {
    if (k != 0) out.append(u", ");
    out.append(s.field_items[k]);
    out.append(u" = ");
    AppendValue(out, s.value_items[k], s.sql_type);
  }
  AppendConditions(out, s);
}

void RenderDelete(std::u16string& out, const BuilderState& s) {
  if (s.tables.empty()) throw Error::FromNumber(kErrSubscriptOutOfRange);
  if (s.tables[0].empty()) return;
  CheckWalk(s.where_items.size());
  out.append(u"DELETE FROM ");
  out.append(s.tables[0]);
  AppendConditions(out, s);
}

}  // namespace

std::u16string BuildSQL(const BuilderState& s) {
  std::u16string out;
  out.reserve(EstimateLength(s));
  switch (s.statement_type) {
    case TYPE_SELECT: RenderSelect(out, s); break;
    case TYPE_INSERT: RenderInsert(out, s); break;
    case TYPE_UPDATE: RenderUpdate(out, s); break;
    case TYPE_DELETE: RenderDelete(out, s); break;
    default: break;  // no statement of that type: nothing is rendered
  }
  return out;
}

}  // namespace internal

std::u16string clsOrbelin::SQL() {
  std::u16string text = internal::BuildSQL(*state_);
  state_->sql_text = text;
  return text;
}

}  // namespace orbelin
