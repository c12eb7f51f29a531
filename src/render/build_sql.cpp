// Statement rendering: SELECT, INSERT, UPDATE and DELETE from the recorded
// state, measured first and then written into text of that length.
#include "render/build_sql.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "base/text_util.hpp"
#include "base/value_text.hpp"
#include "base/written_text.hpp"
#include "orbelin/error.hpp"
#include "render/formatting.hpp"
#include "render/state_forms.hpp"

namespace orbelin {
namespace internal {
namespace {

using namespace std::string_view_literals;

// Lists are walked with a 16-bit position that is advanced once more after the
// last entry, so a list of this many entries overflows it. Where rendering is
// strict that fails the statement; in the FROM, WHERE and ORDER BY parts of a
// SELECT the overflow is dropped and the list stands rendered in full.
constexpr std::size_t kOverflowingCount = kMaxPosition;

void CheckWalk(std::size_t count) {
  if (count >= kOverflowingCount) throw Error::FromNumber(kErrOverflow);
}

// Rendering runs twice over the same code: once to measure the statement and
// once to write it into text of that length, so the text is allocated once.
// A list is measured from the length of all its texts together, without a
// walk over them, with the same words the writer writes (below). The writer
// still checks every piece against the end of the text: a measure that falls
// short stops the program rather than write past the text.
class Measure {
 public:
  static constexpr bool kParameters = false;
  static constexpr bool kMeasures = true;
  void Put(std::u16string_view text) noexcept { length_ += text.size(); }
  void Put(char16_t) noexcept { ++length_; }
  void Add(std::size_t length) noexcept { length_ += length; }
  std::size_t length() const noexcept { return length_; }

 private:
  std::size_t length_ = 0;
};

[[noreturn, gnu::cold]] void WrotePastTheMeasure() noexcept {
  std::fputs("orbelin: rendering a statement wrote past the length it measured\n", stderr);
  std::abort();
}

class Write {
 public:
  static constexpr bool kParameters = false;
  static constexpr bool kMeasures = false;
  Write(char16_t* out, std::size_t length) noexcept : out_(out), end_(out + length) {}
  void Put(std::u16string_view text) noexcept {
    if (text.size() > static_cast<std::size_t>(end_ - out_)) [[unlikely]]
      WrotePastTheMeasure();
    if (text.empty()) return;
    std::memcpy(out_, text.data(), text.size() * sizeof(char16_t));
    out_ += text.size();
  }
  void Put(char16_t c) noexcept {
    if (out_ == end_) [[unlikely]]
      WrotePastTheMeasure();
    *out_++ = c;
  }
  const char16_t* end() const noexcept { return out_; }
  // Makes sure that length more units fit, for a run of Put... Unchecked
  // whose lengths add up to it.
  void Reserve(std::size_t length) const noexcept {
    if (length > static_cast<std::size_t>(end_ - out_)) [[unlikely]]
      WrotePastTheMeasure();
  }
  void PutUnchecked(std::u16string_view text) noexcept {
    std::memcpy(out_, text.data(), text.size() * sizeof(char16_t));
    out_ += text.size();
  }
  // Stops the program unless the text is filled to its length, as measured.
  void CheckFull() const noexcept {
    if (out_ != end_) [[unlikely]]
      WrotePastTheMeasure();
  }

 private:
  char16_t* out_;
  char16_t* const end_;
};

// The words around conditions and sort columns, which both passes use.
constexpr std::u16string_view kWhereWord = u" WHERE";
constexpr std::u16string_view kAndWord = u" AND";
constexpr std::u16string_view kOrWord = u" OR";
constexpr std::u16string_view kConditionOpen = u" (";
constexpr char16_t kConditionClose = u')';
constexpr std::u16string_view kOrderByWords = u" ORDER BY ";
constexpr std::u16string_view kSortSeparator = u", ";
constexpr std::u16string_view kDescWord = u" DESC";
// The words before a condition with its "(", for a writer that puts them as one.
constexpr std::u16string_view kWhereOpen = u" WHERE (";
constexpr std::u16string_view kAndOpen = u" AND (";
constexpr std::u16string_view kOrOpen = u" OR (";
static_assert(kWhereOpen.starts_with(kWhereWord) && kWhereOpen.ends_with(kConditionOpen) &&
              kAndOpen.starts_with(kAndWord) && kAndOpen.ends_with(kConditionOpen) &&
              kOrOpen.starts_with(kOrWord) && kOrOpen.ends_with(kConditionOpen) &&
              kWhereOpen.size() == kWhereWord.size() + kConditionOpen.size() &&
              kAndOpen.size() == kAndWord.size() + kConditionOpen.size() &&
              kOrOpen.size() == kOrWord.size() + kConditionOpen.size());

// The lead of condition k: its size, and the lead handed to put, each lead
// on its own so that it is copied at a known length.
constexpr std::size_t ConditionLeadSize(std::size_t k, bool is_and) noexcept {
  return k == 0 ? kWhereOpen.size() : is_and ? kAndOpen.size() : kOrOpen.size();
}
template <typename Put>
[[gnu::always_inline]] inline void PutConditionLead(std::size_t k, bool is_and, Put&& put) {
  if (k == 0) {
    put(kWhereOpen);
  } else if (is_and) {
    put(kAndOpen);
  } else {
    put(kOrOpen);
  }
}

// The texts of a list and the separators between them: their length is the
// list's own (the texts together, no count by hand), so the room for them is
// checked once.
template <typename Info>
std::size_t JoinedLength(const TextRecords<Info>& list, std::u16string_view separator) noexcept {
  return list.empty() ? 0 : list.total_length() + separator.size() * (list.size() - 1);
}

template <typename Out, typename Info>
void AppendJoined(Out& out, const TextRecords<Info>& list, std::u16string_view separator) {
  if constexpr (Out::kMeasures) {
    out.Add(JoinedLength(list, separator));
    return;
  } else if constexpr (requires { out.PutUnchecked(separator); }) {
    out.Reserve(JoinedLength(list, separator));
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (k != 0) out.PutUnchecked(separator);
      out.PutUnchecked(list[k]);
    }
  } else {
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (k != 0) out.Put(separator);
      out.Put(list[k]);
    }
  }
}

// The value at k of INSERT or UPDATE: a text as it is, a stored null or empty
// Value SQL NULL, a stored date the literal of the dialect or engine in force
// now, a stored Boolean the engine's word, anything else its text form. Any
// but a text is formatted on each of the two passes.
template <typename Out>
void AppendValue(Out& out, const ValueList& values, std::size_t k, const BuilderState& s) {
  if constexpr (Out::kParameters) {
    if (out.PlaceValue(values, k)) return;
  }
  const Value* stored = values.value(k);
  if (stored == nullptr) {
    out.Put(values.text(k));
    return;
  }
  const Value& v = *stored;
  switch (v.kind()) {
    case kEmpty:
    case kNull:
      out.Put(u"NULL"sv);
      return;
    case kDate:
      out.Put(StateDate(v, s));
      return;
    case kBoolean:
      out.Put(ProfileBoolean(v.boolean(), ProfileOf(s)));
      return;
    default: {
      std::u16string text;
      AppendTextForm(text, v);
      out.Put(text);
    }
  }
}

// The values of an INSERT, ", " between them. A list of texts alone, as
// most are, is measured from the texts' length together and written under
// one check; with placeholders every value is looked at.
template <typename Out>
void AppendInsertValues(Out& out, const ValueList& values, const BuilderState& s) {
  constexpr std::u16string_view kSeparator = u", ";
  if constexpr (!Out::kParameters) {
    if (values.all_texts()) {
      const std::size_t length = values.text_length() + kSeparator.size() * (values.size() - 1);
      if constexpr (Out::kMeasures) {
        out.Add(length);
        return;
      } else if constexpr (requires { out.PutUnchecked(kSeparator); }) {
        out.Reserve(length);
        for (std::size_t k = 0; k < values.size(); ++k) {
          if (k != 0) out.PutUnchecked(kSeparator);
          out.PutUnchecked(values.text(k));
        }
        return;
      }
    }
  }
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k != 0) out.Put(kSeparator);
    AppendValue(out, values, k, s);
  }
}

template <typename Out>
void AppendJoin(Out& out, const JoinSource& join, std::int32_t join_type,
                const EngineProfile& profile) {
  out.Put(join.table1);
  // Deliberate: with the blank LEFT, RIGHT and FULL start with, two blanks stand before them.
  out.Put(u' ');
  switch (join_type) {
    case LEFT_JOIN:
      out.Put(u" LEFT "sv);
      break;
    case RIGHT_JOIN:
      out.Put(u" RIGHT "sv);
      break;
    // The Access dialect has no full join; it is written as an inner one.
    case FULL_JOIN:
      out.Put(profile.full_join_word);
      break;
    default:
      out.Put(profile.inner_join_word);
      break;
  }
  out.Put(u"JOIN "sv);
  out.Put(join.table2);
  out.Put(u" ON "sv);
  // A column that holds a "." is taken as qualified already.
  auto append_column = [&out](std::u16string_view table, std::u16string_view field) {
    if (field.find(u'.') == std::u16string_view::npos) {
      out.Put(table);
      out.Put(u'.');
    }
    out.Put(field);
  };
  append_column(join.table1, join.field1);
  out.Put(u' ');
  out.Put(OperatorText(join.op));
  out.Put(u' ');
  append_column(join.table2, join.field2);
}

// Inline, as AppendSort: once per statement each, and a call of either costs
// about what its loop does for the few entries a statement mostly has.
template <typename Out>
[[gnu::always_inline]] inline void AppendConditions(Out& out, const BuilderState& s) {
  // With placeholders, a condition's text is not what is written.
  if constexpr (Out::kMeasures && !Out::kParameters) {
    const ConditionList& list = s.where_items;
    if (list.empty()) return;
    // " WHERE (" and ")" around the first, " AND (" or " OR (" and ")"
    // around each other one.
    out.Add(list.total_length() + (kConditionOpen.size() + 1) * list.size() + kWhereWord.size());
    for (std::size_t k = 1; k < list.size(); ++k) {
      out.Add(list.info(k).logic == LOGIC_AND ? kAndWord.size() : kOrWord.size());
    }
    return;
  }
  if constexpr (!Out::kParameters && requires { out.PutUnchecked(kWhereWord); }) {
    // Each condition's room is checked once, from the very pieces written.
    for (std::size_t k = 0; k < s.where_items.size(); ++k) {
      const std::u16string_view text = s.where_items[k];
      const bool is_and = s.where_items.info(k).logic == LOGIC_AND;
      out.Reserve(ConditionLeadSize(k, is_and) + text.size() + 1);
      PutConditionLead(k, is_and, [&out](std::u16string_view lead) { out.PutUnchecked(lead); });
      out.PutUnchecked(text);
      out.PutUnchecked(std::u16string_view(&kConditionClose, 1));
    }
    return;
  }
  for (std::size_t k = 0; k < s.where_items.size(); ++k) {
    const bool is_and = s.where_items.info(k).logic == LOGIC_AND;
    if constexpr (Out::kParameters) {
      out.PutCondition(s.where_items[k], s.where_items.info(k).parameter, k, is_and);
    } else {
      const std::u16string_view word = k == 0 ? kWhereWord : is_and ? kAndWord : kOrWord;
      out.Put(word);
      out.Put(kConditionOpen);
      out.Put(s.where_items[k]);
      out.Put(kConditionClose);
    }
  }
}

template <typename Out>
[[gnu::always_inline]] inline void AppendSort(Out& out, const BuilderState& s) {
  if constexpr (Out::kMeasures) {
    const SortList& list = s.order_items;
    if (list.empty()) return;
    // " ORDER BY " before the first, ", " before each other one.
    out.Add(list.total_length() + kSortSeparator.size() * (list.size() - 1) + kOrderByWords.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (list.info(k).descending) out.Add(kDescWord.size());
    }
    return;
  }
  for (std::size_t k = 0; k < s.order_items.size(); ++k) {
    const std::u16string_view lead = k == 0 ? kOrderByWords : kSortSeparator;
    const std::u16string_view text = s.order_items[k];
    const std::u16string_view desc = s.order_items.info(k).descending ? kDescWord : u""sv;
    if constexpr (requires { out.PutUnchecked(lead); }) {
      // One check for the sort column, from the very pieces written.
      out.Reserve(lead.size() + text.size() + desc.size());
      out.PutUnchecked(lead);
      out.PutUnchecked(text);
      out.PutUnchecked(desc);
    } else {
      out.Put(lead);
      out.Put(text);
      if (!desc.empty()) out.Put(desc);
    }
  }
}

template <typename Out>
void RenderSelect(Out& out, const BuilderState& s) {
  if (s.from.empty()) return;
  CheckWalk(s.field_items.size());
  constexpr std::u16string_view kSelect = u"SELECT ", kAll = u"* ", kFrom = u"FROM ";
  if constexpr (requires { out.PutUnchecked(kSelect); }) {
    // One check for the words and the column list, from the very pieces
    // written.
    const std::size_t columns =
        s.field_items.empty() ? kAll.size() : JoinedLength(s.field_items, u", "sv) + 1;
    out.Reserve(kSelect.size() + columns + kFrom.size());
    out.PutUnchecked(kSelect);
    if (s.field_items.empty()) {
      out.PutUnchecked(kAll);
    } else {
      for (std::size_t k = 0; k < s.field_items.size(); ++k) {
        if (k != 0) out.PutUnchecked(u", "sv);
        out.PutUnchecked(s.field_items[k]);
      }
      out.PutUnchecked(u" "sv);
    }
    out.PutUnchecked(kFrom);
  } else {
    out.Put(kSelect);
    if (s.field_items.empty()) {
      out.Put(kAll);
    } else {
      AppendJoined(out, s.field_items, u", "sv);
      out.Put(u' ');
    }
    out.Put(kFrom);
  }
  if (const TableList* tables = s.from.tables()) {
    AppendJoined(out, tables->names(), u", "sv);
  } else if (const JoinSource* join = s.from.join()) {
    AppendJoin(out, *join, s.from.join_type(), ProfileOf(s));
  } else {
    out.Put(s.from.clause());
  }
  AppendConditions(out, s);
  AppendSort(out, s);
}

// The table an INSERT, UPDATE or DELETE writes to: the first one listed.
// Throws Error 9 when no table is listed.
std::u16string_view TargetTable(const BuilderState& s) {
  const TableList* tables = s.from.tables();
  if (tables == nullptr) throw Error::FromNumber(kErrSubscriptOutOfRange);
  return (*tables)[0];
}

template <typename Out>
void RenderInsert(Out& out, const BuilderState& s) {
  const std::u16string_view table = TargetTable(s);
  if (Trim(table).empty()) throw Error::FromNumber(kErrTableNameNotSet);
  CheckWalk(s.field_items.size());
  CheckWalk(s.value_items.size());
  out.Put(u"INSERT INTO "sv);
  out.Put(table);
  if (!s.field_items.empty()) {
    out.Put(u" ("sv);
    AppendJoined(out, s.field_items, u", "sv);
    out.Put(u')');
  }
  if (!s.value_items.empty()) {
    out.Put(u" VALUES ("sv);
    AppendInsertValues(out, s.value_items, s);
    out.Put(u')');
  }
}

template <typename Out>
void RenderUpdate(Out& out, const BuilderState& s) {
  const std::u16string_view table = TargetTable(s);
  if (s.field_items.empty() || s.value_items.empty() || table.empty()) return;
  const std::size_t n = std::min(s.field_items.size(), s.value_items.size());
  CheckWalk(n);
  CheckWalk(s.where_items.size());
  out.Put(u"UPDATE "sv);
  out.Put(table);
  out.Put(u" SET "sv);
  for (std::size_t k = 0; k < n; ++k) {
    if (k != 0) out.Put(u", "sv);
    out.Put(s.field_items[k]);
    out.Put(u" = "sv);
    AppendValue(out, s.value_items, k, s);
  }
  AppendConditions(out, s);
}

template <typename Out>
void RenderDelete(Out& out, const BuilderState& s) {
  const std::u16string_view table = TargetTable(s);
  if (table.empty()) return;
  CheckWalk(s.where_items.size());
  out.Put(u"DELETE FROM "sv);
  out.Put(table);
  AppendConditions(out, s);
}

template <typename Out>
void Render(Out& out, const BuilderState& s) {
  switch (s.statement_type) {
    case TYPE_SELECT:
      RenderSelect(out, s);
      break;
    case TYPE_INSERT:
      RenderInsert(out, s);
      break;
    case TYPE_UPDATE:
      RenderUpdate(out, s);
      break;
    case TYPE_DELETE:
      RenderDelete(out, s);
      break;
    default:
      break;  // no statement of that type: nothing is rendered
  }
}

// ---- Parameterized rendering ------------------------------------------------

// The placeholders of a statement in a style, "$n", "@pn" or "?", numbered
// from 1 in the order they appear: the number is counted up in its decimal
// digits, so that the next placeholder costs no division.
class Placeholders {
 public:
  explicit Placeholders(std::int32_t style) noexcept {
    switch (style) {
      case PARAMETER_NUMBERED:
        units_[0] = u'$';
        prefix_ = 1;
        break;
      case PARAMETER_NAMED:
        units_[0] = u'@';
        units_[1] = u'p';
        prefix_ = 2;
        break;
      default:
        units_[0] = u'?';
        length_ = 1;
        return;
    }
    units_[prefix_] = u'0';
    length_ = prefix_ + 1;
  }
  // Moves to the next placeholder and gives its text.
  std::u16string_view Next() noexcept {
    if (prefix_ != 0) {
      std::size_t i = length_;
      while (i > prefix_ && units_[i - 1] == u'9') units_[--i] = u'0';
      if (i == prefix_) {
        // 9...9 became 0...0: one digit more, 10...0.
        units_[prefix_] = u'1';
        units_[length_++] = u'0';
      } else {
        ++units_[i - 1];
      }
    }
    return std::u16string_view(units_, length_);
  }

 private:
  char16_t units_[2 + 20];  // "@p" and the digits of a 64-bit number
  std::size_t prefix_ = 0;  // the units before the digits; 0 for "?"
  std::size_t length_ = 0;
};

// Rendering with a placeholder where a literal that is a parameter stands.
// Out is Measure or Write; Write's pass also gathers the parameters. The kept Values are taken in
// order, so the walk reads the conditions and values first to last, as rendering does.
template <typename Base>
class WithPlaceholders : public Base {
 public:
  static constexpr bool kParameters = true;
  template <typename... Args>
  WithPlaceholders(const BuilderState& s, ParameterizedStatement* gathered, Args... args)
      : Base(args...),
        state_(s),
        records_(s.parameters.get()),
        value_forms_(records_, s.foreign_values),
        style_(s.parameter_style == PARAMETER_NATIVE ? ProfileOf(s).native_parameters
                                                     : s.parameter_style),
        placeholders_text_(style_),
        gathered_(gathered) {}

  // Puts condition k, text: its lead (" WHERE (", " AND (" or " OR ("), its
  // text with a placeholder where its literal is a parameter, and its ")",
  // every piece under one check of the room.
  void PutCondition(std::u16string_view text, const ConditionParameter& p, std::size_t k,
                    bool is_and) {
    constexpr std::u16string_view kClose(&kConditionClose, 1);
    const std::size_t lead = ConditionLeadSize(k, is_and);
    const ParameterForm form = p.parameter_form();
    if (form == ParameterForm::kInline) {
      Room(lead + text.size() + kClose.size());
      PutLead(k, is_and);
      PutInRoom(text);
      PutInRoom(kClose);
      return;
    }
    const std::size_t suffix_size = p.escape_suffix() ? kBangEscapeSuffix.size() : 0;
    const std::size_t begin = p.begin();
    // The parts are known to lie within the text: no bounds to check.
    const std::u16string_view literal(text.data() + begin, text.size() - begin - suffix_size);
    if constexpr (std::is_same_v<Base, Write>) {
      switch (form) {
        case ParameterForm::kKept:
          gathered_->parameters.push_back(
              records_->condition_values[next_condition_value_++].ToValue());
          break;
        case ParameterForm::kKeptText:
          gathered_->parameters.emplace_back(records_->condition_texts[next_condition_text_++]);
          break;
        default:
          if (p.nothing_doubled()) {
            gathered_->parameters.emplace_back(TextBetweenQuotes(literal));
          } else {
            gathered_->parameters.emplace_back(QuotedTextOf(literal));
          }
          break;
      }
      if (placeholders_ != nullptr) {
        placeholders_->push_back(static_cast<std::size_t>(this->end() - start_) + lead + begin);
      }
    }
    ++count_;
    const std::u16string_view placeholder = placeholders_text_.Next();
    Room(lead + begin + placeholder.size() + suffix_size + kClose.size());
    PutLead(k, is_and);
    PutInRoom(text.substr(0, begin));
    // "?", the commonest, at its known length.
    if (placeholder.size() == 1) {
      PutInRoom(u"?"sv);
    } else {
      PutInRoom(placeholder);
    }
    if (suffix_size != 0) PutInRoom(text.substr(text.size() - suffix_size));
    PutInRoom(kClose);
  }

  // Puts a placeholder for value k when it is a parameter.
  bool PlaceValue(const ValueList& values, std::size_t k) {
    const KeptValue* kept = nullptr;
    std::u16string_view kept_text;
    switch (value_forms_.FormOf(values, k, &kept, &kept_text)) {
      case ParameterForm::kInline:
        return false;
      case ParameterForm::kQuotedText:
        Placeholder([&](auto& p) { p.emplace_back(QuotedTextOf(values.text(k))); });
        return true;
      case ParameterForm::kKept:
        Placeholder([&](auto& p) { p.push_back(kept->ToValue()); });
        return true;
      case ParameterForm::kKeptText:
        Placeholder([&](auto& p) { p.emplace_back(kept_text); });
        return true;
      case ParameterForm::kEntry:
        // A Value kept as given takes its text only now, and a Value without
        // one fails the parameterized read as it fails SQL.
        if constexpr (!std::is_same_v<Base, Write>) {
          Measure literal;
          AppendValue(literal, values, k, state_);
        }
        Placeholder([&](auto& p) { p.push_back(*values.value(k)); });
        return true;
    }
    return false;
  }

 private:
  // Writes the next placeholder; on the writing pass add(parameters) first
  // appends its parameter.
  template <typename AddParameter>
  void Placeholder(AddParameter&& add) {
    if constexpr (std::is_same_v<Base, Write>) {
      if (placeholders_ != nullptr) {
        placeholders_->push_back(static_cast<std::size_t>(this->end() - start_));
      }
      add(gathered_->parameters);
    }
    ++count_;
    PutAll(placeholders_text_.Next());
  }

  // Puts the parts one after the other, their room checked once.
  template <typename... Parts>
  void PutAll(Parts... parts) {
    Room((parts.size() + ...));
    (PutInRoom(parts), ...);
  }
  // The writer checks that length more units fit (the measure need not), for
  // pieces put with PutInRoom that add up to it.
  void Room(std::size_t length) {
    if constexpr (requires { this->Reserve(length); }) this->Reserve(length);
  }
  void PutInRoom(std::u16string_view piece) {
    if constexpr (requires { this->PutUnchecked(piece); }) {
      this->PutUnchecked(piece);
    } else {
      this->Put(piece);
    }
  }
  void PutLead(std::size_t k, bool is_and) {
    PutConditionLead(k, is_and, [this](std::u16string_view lead) { PutInRoom(lead); });
  }

 private:
  const BuilderState& state_;
  const ParameterRecords* records_;
  ValueFormWalk value_forms_;
  std::int32_t style_;
  Placeholders placeholders_text_;
  ParameterizedStatement* gathered_;
  std::vector<std::size_t>* placeholders_ = nullptr;
  const char16_t* start_ = nullptr;
  std::size_t count_ = 0;

 public:
  // How many placeholders the pass has written.
  std::size_t count() const noexcept { return count_; }

 private:
  std::size_t next_condition_value_ = 0;
  std::size_t next_condition_text_ = 0;

 public:
  // Where placeholders are reported, measured from start.
  void ReportPlaceholders(std::vector<std::size_t>* placeholders, const char16_t* start) noexcept {
    placeholders_ = placeholders;
    start_ = start;
  }
};

}  // namespace

// Flattened as BuildSQL is.
[[gnu::flatten]] ParameterizedStatement BuildParameterizedSQL(
    const BuilderState& s, std::vector<std::size_t>* placeholders) {
  ParameterizedStatement result;
  WithPlaceholders<Measure> measure(s, &result);
  Render(measure, s);
  const std::size_t length = measure.length();
  result.parameters.reserve(measure.count());
  result.text = WrittenText(
      length, [&](char16_t* first) __attribute__((flatten)) {
        WithPlaceholders<Write> write(s, &result, first, length);
        write.ReportPlaceholders(placeholders, first);
        Render(write, s);
        write.CheckFull();
      });
  return result;
}

// Flattened, so that each pass is one function with the statement's parts
// taken in.
[[gnu::flatten]] std::u16string BuildSQL(const BuilderState& s) {
  // Every error is raised while measuring, before anything is allocated.
  Measure measure;
  Render(measure, s);
  const std::size_t length = measure.length();
  return WrittenText(
      length, [&](char16_t* first) __attribute__((flatten)) {
        Write write(first, length);
        Render(write, s);
        write.CheckFull();
      });
}

std::u16string BuildSQLMeasuredShort(const BuilderState& s, std::size_t short_by) {
  Measure measure;
  Render(measure, s);
  const std::size_t length = measure.length() - std::min(short_by, measure.length());
  return WrittenText(length, [&](char16_t* first) {
    Write write(first, length);
    Render(write, s);
  });
}

}  // namespace internal

}  // namespace orbelin
