// Columns and values in bulk: AddFields, AddValues, AddValue, ListAddFields
// and ListAddValues.
#include <cstddef>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "base/text_util.hpp"
#include "builder/builder_state.hpp"
#include "builder/value_checks.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "render/formatting.hpp"
#include "render/parameters.hpp"
#include "render/state.hpp"
#include "render/state_forms.hpp"

namespace orbelin {
namespace {

// A parameter array is walked with a 16-bit position running from 0 to n-1:
// more arguments than that cannot even be counted, and exactly this many make
// the position overflow once the last one has been handled.
constexpr std::size_t kMaxArguments = 32768;

void CheckArgumentCount(std::size_t count) {
  if (count > kMaxArguments) throw Error::FromNumber(kErrOverflow);
}
void CheckPositionAfterPass(std::size_t count) {
  if (count == kMaxArguments) throw Error::FromNumber(kErrOverflow);
}

// Records the entry of AddValue and AddValues for one checked argument.
//  - empty is kept as the empty Value, which renders as NULL: writing nothing
//    would leave a hole in the value list ("VALUES ('Smith', )");
//  - a date becomes the dialect's or engine's date literal, since a bare date
//    would be read as arithmetic;
//  - a Boolean becomes the engine's Boolean word when an engine is chosen;
//  - a null is kept as the empty Value too when an engine is chosen: a
//    database null handed on from a query means NULL;
//  - anything else becomes its text, quoted when it is a text and AutoQuote
//    is on. A null fails with Error 94 otherwise, an array with Error 13.
// The forms are the state's profile's.
template <typename Arg>
[[gnu::always_inline]] inline void AppendValueEntry(internal::BuilderState& s, const Arg& v) {
  switch (v.kind()) {
    case kEmpty:
      s.value_items.push_back(Value());
      return;
    case kNull:
      if (internal::ProfileOf(s).null_value_is_null) {
        s.value_items.push_back(Value());
        return;
      }
      break;
    case kDate:
      s.value_items.AddText(internal::StateDate(internal::ValueOf(v), s));
      return;
    case kBoolean:
      s.value_items.AddText(
          internal::ProfileBoolean(internal::ValueOf(v).boolean(), internal::ProfileOf(s)));
      return;
    case kText:
      if (s.auto_quote) {
        s.value_items.AppendText(
            [&](auto& chars) { internal::AppendStateText(chars, v.text(), s); });
      } else {
        s.value_items.AddText(v.text());
      }
      return;
    default:
      break;
  }
  s.value_items.AddText(ToText(internal::ValueOf(v)));
}

// An engine refuses some texts and dates (Error 25080); a call that records
// several values checks them all first, so that such a refusal records
// nothing of the call.
template <typename Arg>
void CheckWritable(const internal::BuilderState& s, const Arg& arg, bool with_dates) {
  const auto& v = internal::LookedThrough(arg);
  const internal::EngineProfile& profile = internal::ProfileOf(s);
  if (v.kind() == kText && s.auto_quote) {
    internal::CheckProfileText(v.text(), profile);
  } else if (v.kind() == kDate && with_dates && profile.checks_date_range) {
    internal::CheckEngineDate(internal::ValueOf(v));
  }
}

// A quoted text entry whose literal is not the text quoted keeps
// the text as its parameter. The entry is dropped again should that fail.
[[gnu::noinline]] void KeepTextUnlessQuoted(internal::BuilderState& s, std::size_t entry,
                                            std::u16string_view text) {
  if (internal::IsQuotedTextForm(s.value_items.text(entry))) return;
  try {
    internal::ParameterRecords& records = s.parameters.Make();
    records.kept_text_entries.push_back(entry);
    try {
      records.value_texts.push_back(text);
    } catch (...) {
      records.kept_text_entries.truncate(records.kept_text_entries.size() - 1);
      throw;
    }
  } catch (...) {
    s.value_items.truncate(entry);
    throw;
  }
}

// The entry and, for a state that keeps them, the record of a form its
// entry does not imply: a number, date or Boolean stands for the Value
// itself, which the record keeps, and a text the client wrote (AutoQuote
// off), or a value of a kind without a literal, is no parameter. A quoted
// text needs no record. The entry goes in first and is dropped again should
// the record fail, so that the two stay in step.
template <typename Arg>
[[gnu::noinline]] void RecordValueForm(internal::BuilderState& s, const Arg& v) {
  const bool text = v.kind() == kText;
  const std::size_t entry = s.value_items.size() - 1;
  if (text && s.auto_quote) {
    KeepTextUnlessQuoted(s, entry, v.text());
    return;
  }
  try {
    internal::ParameterRecords& records = s.parameters.Make();
    if (!text && internal::IsParameterKind(v.kind())) {
      records.kept_values.push_back(
          {.entry = entry, .value = internal::KeptValue::Of(internal::ValueOf(v), v.kind())});
    } else {
      records.inline_texts.push_back(entry);
    }
  } catch (...) {
    s.value_items.truncate(entry);
    throw;
  }
}

template <typename Arg>
void AddValueEntry(internal::BuilderState& s, const Arg& arg) {
  const auto& v = internal::LookedThrough(arg);
  AppendValueEntry(s, v);
  if (!s.keeps_parameters) [[likely]]
    return;
  // Empty, and a null that got this far, are kept as a Value, whose form
  // follows from its kind; a dialect quotes every text in the quoted form.
  const ValueKind kind = v.kind();
  if (kind == kText ? s.auto_quote && !internal::ProfileOf(s).checks_texts
                    : kind == kEmpty || kind == kNull) {
    return;
  }
  RecordValueForm(s, v);
}

// Runs record, which appends to list. Should memory run out part-way, list
// is cut back to what it held before, so that the call changes nothing; an
// Error leaves what was recorded before it.
template <typename List, typename Record>
void RecordAllOrNothingOnBadAlloc(List& list, Record&& record) {
  const std::size_t size = list.size();
  try {
    record();
  } catch (const std::bad_alloc&) {
    list.truncate(size);
    throw;
  }
}

// The same for the value list and the records that go with it.
template <typename Record>
void RecordValuesAllOrNothingOnBadAlloc(internal::BuilderState& s, Record&& record) {
  const std::size_t size = s.value_items.size();
  try {
    record();
  } catch (const std::bad_alloc&) {
    s.value_items.truncate(size);
    if (internal::ParameterRecords* records = s.parameters.get()) records->TruncateValues(size);
    throw;
  }
}

// AddValues of Values or of views of them.
template <typename Arg>
void RecordValues(internal::BuilderState& s, std::span<const Arg> args) {
  CheckArgumentCount(args.size());
  // Every argument is checked before any is recorded; a conversion that fails
  // in the second pass leaves the values before it recorded.
  for (const Arg& arg : args) {
    if (!internal::IsValidArgument(arg)) throw Error::FromNumber(kErrInvalidArgumentType);
  }
  CheckPositionAfterPass(args.size());
  if (internal::ProfileOf(s).ChecksValues()) [[unlikely]] {
    for (const Arg& arg : args) CheckWritable(s, arg, /*with_dates=*/true);
  }
  RecordValuesAllOrNothingOnBadAlloc(s, [&] {
    for (const Arg& arg : args) AddValueEntry(s, arg);
  });
}

template <typename Arg>
void RecordValue(internal::BuilderState& s, const Arg& value) {
  if (!internal::IsValidArgument(value)) throw Error::FromNumber(kErrInvalidArgumentType);
  AddValueEntry(s, value);
}

// ListAddValues over the elements walk(visit) gives, Values or views of
// them, first to last until visit returns false.
template <typename Walk>
void RecordListValues(internal::BuilderState& s, Walk&& walk) {
  if (internal::ProfileOf(s).ChecksValues()) [[unlikely]] {
    // Up to the first element that fails otherwise as it is walked below,
    // which then records the elements before it as for any failing element.
    // Dates take their literal only when the statement is read.
    try {
      walk([&](const auto& e) {
        if (!internal::IsValidArgument(e)) return false;
        CheckWritable(s, e, /*with_dates=*/false);
        return true;
      });
    } catch (const Error& e) {
      if (e.number() == kErrValueNotWritable) throw;
    }
  }
  RecordValuesAllOrNothingOnBadAlloc(s, [&] {
    walk([&](const auto& e) {
      if (!internal::IsValidArgument(e)) throw Error::FromNumber(kErrInvalidListElement);
      const auto& v = internal::LookedThrough(e);
      // Only a text is finished now; every other element is kept as the Value
      // it is and takes its form when the statement is rendered.
      if (v.kind() == kText && s.auto_quote) {
        s.value_items.AppendText(
            [&](auto& chars) { internal::AppendStateText(chars, v.text(), s); });
        if (s.keeps_parameters && internal::ProfileOf(s).checks_texts) {
          KeepTextUnlessQuoted(s, s.value_items.size() - 1, v.text());
        }
        return true;
      }
      s.value_items.push_back(internal::OwnValue(v));
      // A text kept as it is is SQL the client wrote; the form of any other
      // Value follows from its kind.
      if (v.kind() == kText && s.keeps_parameters) {
        s.parameters.Make().inline_texts.push_back(s.value_items.size() - 1);
      }
      return true;
    });
  });
}

void RequireList(const Value& list) {
  if (internal::ShapeOf(list) == internal::ListShape::kNotAList) {
    throw Error::FromNumber(kErrListRequired);
  }
}

}  // namespace

void clsOrbelin::AddFields(std::span<const Value> args) {
  internal::BuilderState& s = state();
  CheckArgumentCount(args.size());
  // Each argument is recorded before the next one is looked at, so a refused
  // argument leaves the ones before it recorded.
  RecordAllOrNothingOnBadAlloc(s.field_items, [&] {
    for (const Value& arg : args) {
      if (!internal::IsValidValue(arg)) throw Error::FromNumber(kErrInvalidArgumentType);
      s.field_items.push_back(internal::StateName(ToText(arg), s));
    }
  });
  CheckPositionAfterPass(args.size());
}

void clsOrbelin::AddValues(std::span<const Value> args) { RecordValues(state(), args); }
void clsOrbelin::AddValues(std::span<const ValueView> args) { RecordValues(state(), args); }

void clsOrbelin::AddValue(const Value& value) { RecordValue(state(), value); }
void clsOrbelin::AddValue(const ValueView& value) { RecordValue(state(), value); }
void clsOrbelin::AddValueOf(const Value& value) { RecordValue(state(), value); }

void clsOrbelin::ListAddFields(const Value& FieldList, std::u16string_view TableName) {
  internal::BuilderState& s = state();
  RequireList(FieldList);
  const bool trim = internal::ShapeOf(FieldList) == internal::ListShape::kCollection;

  // Every column of the call shares one prefix; a TableName of blanks still
  // counts as given and leaves a lone ".".
  std::u16string column;
  if (!TableName.empty()) {
    internal::AppendStateName(column, TableName, s);
    column += u'.';
  }
  const std::size_t prefix_length = column.size();

  RecordAllOrNothingOnBadAlloc(s.field_items, [&] {
    internal::WalkList(FieldList, [&](const Value& e) {
      if (!internal::IsValidValue(e)) throw Error::FromNumber(kErrInvalidListElement);
      // Skipped before any trimming: an element of blanks is not skipped.
      if (!internal::HasText(e)) return true;
      const std::u16string text = ToText(e);
      // Only a collection's items are trimmed; array elements reach
      // FormatName as they are.
      const std::u16string_view name = trim ? internal::Trim(text) : std::u16string_view(text);
      column.resize(prefix_length);
      internal::AppendStateName(column, name, s);
      s.field_items.push_back(column);
      return true;
    });
  });
}

void clsOrbelin::ListAddValues(const Value& ValueList) {
  RequireList(ValueList);
  RecordListValues(state(), [&ValueList](auto&& visit) { internal::WalkList(ValueList, visit); });
}

void clsOrbelin::ListAddValues(std::span<const ValueView> ValueList) {
  RecordListValues(state(), [ValueList](auto&& visit) {
    for (const ValueView& e : ValueList) {
      if (!visit(e)) return;
    }
  });
}

}  // namespace orbelin
