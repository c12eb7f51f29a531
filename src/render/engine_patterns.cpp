// The engine numbers, and what a LIKE pattern, a placeholder and a join may
// use on each engine: the wildcard, how a value's characters are matched
// literally, the native placeholders, and whether FULL JOIN exists.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_list.hpp"
#include "orbelin/enums.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"

namespace orbelin::internal {

std::optional<Engine> EngineFromNumber(std::int32_t number) noexcept {
  if (number < static_cast<std::int32_t>(Engine::kGeneric) ||
      number > static_cast<std::int32_t>(Engine::kSqlite)) {
    return std::nullopt;
  }
  return static_cast<Engine>(number);
}

PARAMETER_STYLE NativeParameterStyle(Engine engine) noexcept {
  switch (engine) {
    case Engine::kPostgreSql:
      return PARAMETER_NUMBERED;
    case Engine::kSqlServer:
      return PARAMETER_NAMED;
    default:
      return PARAMETER_QUESTION;
  }
}

char16_t EngineWildcard(Engine engine) noexcept {
  return engine == Engine::kAccessDao ? u'*' : u'%';
}

WildcardEscape WildcardEscapeFor(Engine engine, std::int32_t sql_type) noexcept {
  switch (engine) {
    case Engine::kGeneric:
      return sql_type == SQL_TYPE_ACCESS ? WildcardEscape::kStarBrackets : WildcardEscape::kBang;
    case Engine::kAccessDao:
      return WildcardEscape::kStarBrackets;
    case Engine::kAccessAdo:
    case Engine::kSqlServer:
      return WildcardEscape::kPercentBrackets;
    default:
      return WildcardEscape::kBang;
  }
}

template <typename Out>
std::u16string_view AppendEscapedPatternValue(Out& out, std::u16string_view value,
                                              WildcardEscape family) {
  // The characters each family gives a meaning inside a pattern.
  const std::u16string_view special = family == WildcardEscape::kStarBrackets      ? u"[*?#"
                                      : family == WildcardEscape::kPercentBrackets ? u"[%_"
                                                                                   : u"!%_[";
  for (const char16_t c : value) {
    if (special.find(c) == std::u16string_view::npos) {
      out.push_back(c);
    } else if (family == WildcardEscape::kBang) {
      out.push_back(u'!');
      out.push_back(c);
    } else {
      out.push_back(u'[');
      out.push_back(c);
      out.push_back(u']');
    }
  }
  return family == WildcardEscape::kBang ? std::u16string_view(u" ESCAPE '!'")
                                         : std::u16string_view();
}

bool EngineHasFullJoin(Engine engine) noexcept {
  return engine != Engine::kAccessDao && engine != Engine::kAccessAdo && engine != Engine::kMySql;
}

template std::u16string_view AppendEscapedPatternValue(std::u16string&, std::u16string_view,
                                                       WildcardEscape);
template std::u16string_view AppendEscapedPatternValue(TextBuffer&, std::u16string_view,
                                                       WildcardEscape);
template std::u16string_view AppendEscapedPatternValue(TextList::Chars&, std::u16string_view,
                                                       WildcardEscape);

}  // namespace orbelin::internal
