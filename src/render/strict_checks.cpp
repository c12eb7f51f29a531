// What the Strict setting adds to reading a statement: the checks that
// refuse one that would do more or less than the calls asked for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/text_util.hpp"
#include "orbelin/enums.hpp"
#include "orbelin/error.hpp"
#include "render/build_sql.hpp"

namespace orbelin::internal {
namespace {

// Whether the FROM part of a SELECT would miss a table: no source, a blank
// listed table, or a join with a blank table.
bool MissesATable(const FromSource& from) noexcept {
  if (const TableList* tables = from.tables()) {
    for (std::size_t k = 0; k < tables->size(); ++k) {
      if (Trim((*tables)[k]).empty()) return true;
    }
    return false;
  }
  if (const JoinSource* join = from.join()) {
    return Trim(join->table1).empty() || Trim(join->table2).empty();
  }
  return from.empty();
}

}  // namespace

void CheckStrict(const BuilderState& s) {
  const std::int32_t type = s.statement_type;
  if (type == TYPE_SELECT) {
    if (MissesATable(s.from)) throw Error::FromNumber(kErrNoTable);
    return;
  }
  if (type != TYPE_INSERT && type != TYPE_UPDATE && type != TYPE_DELETE) return;
  // As rendering has it, Error 9 when no table is listed at all.
  const TableList* tables = s.from.tables();
  if (tables == nullptr) throw Error::FromNumber(kErrSubscriptOutOfRange);
  const std::u16string_view table = (*tables)[0];
  if (Trim(table).empty()) {
    throw Error::FromNumber(type == TYPE_INSERT ? kErrTableNameNotSet : kErrNoTable);
  }
  const std::size_t fields = s.field_items.size();
  const std::size_t values = s.value_items.size();
  if (type == TYPE_INSERT && (values == 0 || (fields != 0 && fields != values))) {
    throw Error::FromNumber(kErrValuesDoNotMatchColumns);
  }
  if (type == TYPE_UPDATE && (values == 0 || fields != values)) {
    throw Error::FromNumber(kErrValuesDoNotMatchColumns);
  }
  if (type != TYPE_INSERT && s.where_items.empty()) throw Error::FromNumber(kErrNoCondition);
}

}  // namespace orbelin::internal
