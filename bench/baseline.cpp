#include "baseline.hpp"

#include <string_view>
#include <unordered_set>
#include <vector>

#include "orbelin/enums.hpp"

namespace orbelin::bench {
namespace {

// A name is bracketed when it holds a blank.
void AppendName(std::u16string& out, std::u16string_view name) {
  if (name.find(u' ') != std::u16string_view::npos) {
    out += u'[';
    out += name;
    out += u']';
  } else {
    out += name;
  }
}

// Appends text with each apostrophe doubled, a run at a time.
void AppendDoubled(std::u16string& out, std::u16string_view text) {
  for (std::size_t at; (at = text.find(u'\'')) != std::u16string_view::npos;) {
    out.append(text.data(), at + 1);
    out += u'\'';
    text.remove_prefix(at + 1);
  }
  out += text;
}

void AppendQuoted(std::u16string& out, std::u16string_view text) {
  out += u'\'';
  AppendDoubled(out, text);
  out += u'\'';
}

void AppendNumber(std::u16string& out, std::int32_t n) {
  char16_t digits[12];
  char16_t* p = digits + 12;
  std::uint32_t m = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  do {
    *--p = static_cast<char16_t>(u'0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (n < 0) *--p = u'-';
  out.append(p, digits + 12);
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c >= 0x80;
}

struct AsciiNoCaseHash {
  std::size_t operator()(std::u16string_view s) const noexcept {
    std::size_t h = 14695981039346656037ull;
    for (char16_t c : s) h = (h ^ Lower(c)) * 1099511628211ull;
    return h;
  }
};
struct AsciiNoCaseEqual {
  bool operator()(std::u16string_view a, std::u16string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
  }
};

}  // namespace

std::u16string BaselineExample(const ExampleInput& in) {
  std::u16string out;
  out.reserve(128);
  out += u"SELECT ";
  AppendName(out, in.first_name);
  out += u", ";
  AppendName(out, in.age);
  out += u" FROM ";
  AppendName(out, in.customers);
  out += u" WHERE (";
  AppendName(out, in.last_name);
  out += u" = ";
  AppendQuoted(out, in.obrien);
  out += u") ORDER BY ";
  AppendName(out, in.age);
  out += u" DESC";
  return out;
}

std::u16string BaselineInsert(const InsertInput& in) {
  std::size_t length = 32 + in.table.size();
  for (const auto& name : in.names) length += name.size() + 4;
  for (const auto& text : in.texts) length += 2 * text.size() + 4;
  std::u16string out;
  out.reserve(length);
  out += u"INSERT INTO ";
  AppendName(out, in.table);
  out += u" (";
  for (std::size_t k = 0; k < in.names.size(); ++k) {
    if (k != 0) out += u", ";
    AppendName(out, in.names[k]);
  }
  out += u") VALUES (";
  for (std::size_t k = 0; k < in.texts.size(); ++k) {
    if (k != 0) out += u", ";
    AppendQuoted(out, in.texts[k]);
  }
  out += u')';
  return out;
}

std::u16string BaselineTables(const TablesInput& in) {
  std::size_t length = 16;
  for (const auto& name : in.names) length += name.size() + 4;
  std::u16string out;
  out.reserve(length);
  out += u"SELECT * FROM ";
  for (std::size_t k = 0; k < in.names.size(); ++k) {
    if (k != 0) out += u", ";
    AppendName(out, in.names[k]);
  }
  return out;
}

std::u16string BaselineTablesDeduplicated(const TablesInput& in) {
  // Open addressing over the indices of the names kept, sized once for every
  // call: the standard set's node per name would cost more than the names.
  std::size_t capacity = 16;
  while (capacity < 2 * in.calls.size()) capacity *= 2;
  struct Slot {
    std::uint32_t hash;
    std::uint32_t name;  // index in in.calls + 1; 0 for a free slot
  };
  std::vector<Slot> slots(capacity);
  std::size_t length = 16;
  for (const auto& name : in.calls) length += name.size() + 4;
  std::u16string out;
  out.reserve(length);
  out += u"SELECT * FROM ";
  bool first = true;
  for (std::size_t k = 0; k < in.calls.size(); ++k) {
    const std::u16string_view name = in.calls[k];
    const auto hash = static_cast<std::uint32_t>(AsciiNoCaseHash()(name));
    std::size_t at = hash & (capacity - 1);
    bool seen = false;
    for (; slots[at].name != 0; at = (at + 1) & (capacity - 1)) {
      if (slots[at].hash == hash && AsciiNoCaseEqual()(in.calls[slots[at].name - 1], name)) {
        seen = true;
        break;
      }
    }
    if (seen) continue;
    slots[at] = {hash, static_cast<std::uint32_t>(k + 1)};
    if (!first) out += u", ";
    first = false;
    AppendName(out, name);
  }
  return out;
}

std::u16string BaselineConditions(const ConditionsInput& in) {
  std::size_t length = 32 + in.table.size();
  for (const auto& c : in.conditions) length += c.field.size() + 2 * c.text.size() + 32;
  std::u16string out;
  out.reserve(length);
  out += u"SELECT * FROM ";
  AppendName(out, in.table);
  for (std::size_t k = 0; k < in.conditions.size(); ++k) {
    const ConditionInput& c = in.conditions[k];
    if (k == 0) {
      out += u" WHERE (";
    } else {
      out += c.logic == LOGIC_AND ? u" AND (" : u" OR (";
    }
    AppendName(out, c.field);
    switch (c.op) {
      case CLAUSE_STARTWITH:
        out += u" LIKE '";
        AppendDoubled(out, c.text);
        out += u"%'";
        break;
      case CLAUSE_GREATERTHAN:
        out += u" > ";
        AppendNumber(out, c.number);
        break;
      default:
        out += u" = ";
        AppendQuoted(out, c.text);
        break;
    }
    out += u')';
  }
  return out;
}

std::int32_t BaselineTableCount(const JoinClauseInput& in) {
  std::u16string_view clause = in.clause;
  if (clause.starts_with(u"FROM ")) clause.remove_prefix(5);
  std::unordered_set<std::u16string_view, AsciiNoCaseHash, AsciiNoCaseEqual> tables;
  tables.reserve(clause.size() / 32);
  tables.insert(clause.substr(0, clause.find(u' ')));
  const std::size_t size = clause.size();
  for (std::size_t i = 1; i + 4 <= size; ++i) {
    if (Lower(clause[i]) != u'j' || Lower(clause[i + 1]) != u'o' || Lower(clause[i + 2]) != u'i' ||
        Lower(clause[i + 3]) != u'n' || IsWordChar(clause[i - 1]) ||
        (i + 4 < size && IsWordChar(clause[i + 4]))) {
      continue;
    }
    std::size_t begin = i + 4;
    while (begin < size && clause[begin] == u' ') ++begin;
    std::size_t end = begin;
    while (end < size && clause[end] != u' ') ++end;
    tables.insert(clause.substr(begin, end - begin));
    i = end;
  }
  return static_cast<std::int32_t>(tables.size());
}

std::string BaselineHostOutput(std::size_t lines) {
  const std::size_t blocks = (lines + 9) / 10;
  std::string out;
  out.reserve(blocks * 128);
  for (std::size_t k = 0; k < blocks; ++k) {
    const std::string n = std::to_string(k);
    out += "SELECT [First Name], People.Age FROM [Customers ";
    out += n;
    out += "] WHERE ([Last Name] = 'O''Brien ";
    out += n;
    out += "') OR (City LIKE 'Par%') ORDER BY Age DESC\n1\n";
  }
  return out;
}

}  // namespace orbelin::bench
