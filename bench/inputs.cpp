#include "inputs.hpp"

#include "orbelin/enums.hpp"

namespace orbelin::bench {
namespace {

std::u16string Number(std::size_t n) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
    n /= 10;
  } while (n != 0);
  return digits;
}

// word in a letter case chosen by the bits of pattern: bit k set makes
// letter k upper case.
std::u16string MixedCase(std::u16string_view word, std::size_t pattern) {
  std::u16string out(word);
  for (std::size_t k = 0; k < out.size(); ++k) {
    char16_t& c = out[k];
    if (c >= u'a' && c <= u'z' && ((pattern >> (k % 16)) & 1) != 0)
      c = static_cast<char16_t>(c - 32);
  }
  return out;
}

std::u16string UpperCase(std::u16string s) {
  for (char16_t& c : s) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return s;
}

}  // namespace

InsertInput MakeInsertInput(std::size_t n) {
  InsertInput in;
  for (std::size_t i = 0; i < n; ++i) {
    in.names.push_back((i % 2 == 0 ? u"Column " : u"Col") + Number(i));
    in.texts.push_back((i % 2 == 0 ? u"O'Brien " : u"Smith") + Number(i));
    in.values.emplace_back(in.texts.back());
  }
  return in;
}

TablesInput MakeTablesInput(std::size_t n) {
  TablesInput in;
  for (std::size_t i = 0; i < n; ++i) {
    const std::u16string word = i % 2 == 0 ? u"sales region " : u"orders";
    in.names.push_back(MixedCase(word, i * 2654435761u) + Number(i));
    in.calls.push_back(in.names.back());
    if (i % 8 == 7) in.calls.push_back(UpperCase(in.names[i - 3]));
  }
  return in;
}

ConditionsInput MakeConditionsInput(std::size_t n) {
  ConditionsInput in;
  for (std::size_t i = 0; i < n; ++i) {
    ConditionInput c{};
    switch (i % 3) {
      case 0:
        c = {u"Last Name", true, u"O'Brien " + Number(i), 0, CLAUSE_EQUALS, LOGIC_AND, {}};
        break;
      case 1:
        c = {u"City", true, u"Par" + Number(i), 0, CLAUSE_STARTWITH, LOGIC_OR, {}};
        break;
      default:
        c = {u"Age", false, {}, static_cast<std::int32_t>(i), CLAUSE_GREATERTHAN, LOGIC_AND, {}};
        break;
    }
    c.value = c.is_text ? Value(c.text) : Value(c.number);
    in.conditions.push_back(std::move(c));
  }
  return in;
}

JoinClauseInput MakeJoinClauseInput(std::size_t n) {
  JoinClauseInput in;
  in.clause = u"FROM Customers c";
  const std::size_t distinct = n / 2 == 0 ? 1 : n / 2;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = i % distinct;
    const std::u16string table = (i < distinct ? u"Orders" : u"ORDERS") + Number(k);
    in.clause +=
        u" INNER JOIN " + table + u" o" + Number(i) + u" ON c.ID = o" + Number(i) + u".CustomerID";
  }
  in.distinct_tables = static_cast<std::int32_t>(1 + distinct);
  return in;
}

HostScript MakeHostScript(std::size_t lines) {
  HostScript s;
  const std::size_t blocks = (lines + 9) / 10;
  for (std::size_t k = 0; k < blocks; ++k) {
    const std::string n = std::to_string(k);
    s.script += "New\n";
    s.script += "AddField \"First Name\"\n";
    s.script += "AddField \"Age\", \"People\"\n";
    s.script += "AddTable \"Customers " + n + "\"\n";
    s.script += "AddSimpleWhereClause \"Last Name\", \"O'Brien " + n + "\"\n";
    s.script += "AddSimpleWhereClause \"City\", \"Par\", , CLAUSE_STARTWITH, LOGIC_OR\n";
    s.script += "AddOrderClause \"Age\", True\n";
    s.script += "Print SQL\n";
    s.script += "Print TableCount\n";
    s.script += "' end of block " + n + "\n";
  }
  s.lines = blocks * 10;
  return s;
}

}  // namespace orbelin::bench
