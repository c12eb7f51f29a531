// A VARIANT written as the call-script literal that makes the same Value, as
// the orbelin host prints an array ("Array("a", 5, CDbl(1.5))"): the Windows
// side's own writer, so that the differential tests compare what the server
// returns with what the host returns, kind by kind. nullopt where the host
// prints Error 13 (an object, an array that is not a one-dimensional array
// of VARIANTs, a number that is not finite). A text holding a line break or
// another unit a quoted literal must not hold is written with the constants
// and ChrW(n) joined by '&', as the host writes it.
#ifndef ORBELIN_TESTS_COM_CALL_SCRIPT_LITERAL_HPP_
#define ORBELIN_TESTS_COM_CALL_SCRIPT_LITERAL_HPP_

#include <windows.h>

#include <oleauto.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace orbelin::test {

// The shortest text that reads back as r, with a point or an exponent.
template <typename Real>
std::optional<std::wstring> RealLiteral(Real r) {
  if (!std::isfinite(r)) return std::nullopt;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, r);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return std::wstring(text.begin(), text.end());
}

// Every place of the scale: CDec("1.50").
inline std::wstring DecimalLiteral(const DECIMAL& d) {
  std::uint32_t words[3] = {d.Hi32, static_cast<std::uint32_t>(d.Lo64 >> 32),
                            static_cast<std::uint32_t>(d.Lo64)};
  std::wstring digits;
  while (words[0] || words[1] || words[2]) {
    std::uint64_t remainder = 0;
    for (std::uint32_t& w : words) {
      const std::uint64_t current = (remainder << 32) | w;
      w = static_cast<std::uint32_t>(current / 10);
      remainder = current % 10;
    }
    digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + remainder));
  }
  // A zero has no sign: the host's decimals never carry one.
  const bool negative = (d.sign & DECIMAL_NEG) && !digits.empty();
  if (digits.size() <= d.scale) digits.insert(0, d.scale - digits.size() + 1, L'0');
  if (d.scale > 0) digits.insert(digits.size() - d.scale, 1, L'.');
  return (negative ? L"-" : L"") + digits;
}

// Currency units of 1/10000 as the shortest decimal text: 125000 -> 12.5.
inline std::wstring CurrencyText(LONGLONG units) {
  const bool negative = units < 0;
  const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(units)
                                                : static_cast<unsigned long long>(units);
  std::wstring text = std::to_wstring(magnitude / 10000);
  std::wstring fraction = std::to_wstring(10000 + magnitude % 10000).substr(1);
  while (!fraction.empty() && fraction.back() == L'0') fraction.pop_back();
  if (!fraction.empty()) text += L"." + fraction;
  return (negative ? L"-" : L"") + text;
}

// yyyy-mm-dd, with " hh:mm:ss" when the time is not midnight. A negative
// date counts its time forwards from its day, as automation dates do.
inline std::wstring DateText(DATE date) {
  const double day = std::trunc(date);
  const long long seconds = std::llround(std::fabs(date - day) * 86400.0);
  // Civil date of a day count from 1970-01-01 (Howard Hinnant's algorithm).
  long long z = static_cast<long long>(day) - 25569 + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2);
  wchar_t text[32];
  swprintf(text, 32, L"%04lld-%02lld-%02lld", y, m, d);
  std::wstring out = text;
  if (seconds != 0) {
    swprintf(text, 32, L" %02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    out += text;
  }
  return out;
}

inline std::wstring Quoted(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    out += c;
    if (c == L'"') out += L'"';
  }
  return out + L"\"";
}

inline std::wstring Call(const wchar_t* function, const std::wstring& argument) {
  return std::wstring(function) + L"(" + argument + L")";
}

// The constant or ChrW(n) for a unit that a quoted literal must not hold;
// nullopt for one it holds as it is. pair_follows: a low surrogate follows.
inline std::optional<std::wstring> UnitConstant(wchar_t c, bool pair_follows) {
  switch (c) {
    case L'\r':
      return L"vbCr";
    case L'\n':
      return L"vbLf";
    case L'\t':
      return L"vbTab";
    case L'\0':
      return L"vbNullChar";
    default:
      break;
  }
  const bool lone_surrogate =
      (c >= 0xD800 && c <= 0xDBFF && !pair_follows) || (c >= 0xDC00 && c <= 0xDFFF);
  if (c < 0x20 || c == 0x85 || c == 0x2028 || c == 0x2029 || lone_surrogate) {
    return Call(L"ChrW", std::to_wstring(static_cast<unsigned>(c)));
  }
  return std::nullopt;
}

// Quoted runs and constants joined with '&': "a" & vbCrLf & "b".
inline std::wstring TextLiteral(const std::wstring& text) {
  std::wstring out, run;
  const auto add = [&](const std::wstring& piece) { out += (out.empty() ? L"" : L" & ") + piece; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    const bool pair_follows = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    auto constant = UnitConstant(c, pair_follows);
    if (!constant) {
      run += c;
      if (c >= 0xD800 && c <= 0xDBFF) run += text[++i];
      continue;
    }
    if (!run.empty()) add(Quoted(run));
    run.clear();
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      constant = L"vbCrLf";
      ++i;
    }
    add(*constant);
  }
  if (!run.empty() || out.empty()) add(Quoted(run));
  return out;
}

inline std::optional<std::wstring> Literal(const VARIANT& given) {
  const VARIANT* v = &given;  // references to VARIANTs followed
  while (v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  const VARTYPE vt = v->vt & ~VT_BYREF;
  const bool ref = (v->vt & VT_BYREF) != 0;
  auto payload = [&](auto value, auto* pointer) { return ref ? *pointer : value; };
  switch (vt) {
    case VT_EMPTY:
      return L"Empty";
    case VT_NULL:
      return L"Null";
    case VT_BOOL:
      return payload(v->boolVal, v->pboolVal) ? L"True" : L"False";
    case VT_I4:
      return std::to_wstring(payload(v->lVal, v->plVal));
    case VT_I2:
      return Call(L"CInt", std::to_wstring(payload(v->iVal, v->piVal)));
    case VT_UI1:
      return Call(L"CByte", std::to_wstring(payload(v->bVal, v->pbVal)));
    case VT_INT:
      return Call(L"CIntPtr", std::to_wstring(payload(v->intVal, v->pintVal)));
    case VT_I8:
      return Call(L"CIntPtr", std::to_wstring(payload(v->llVal, v->pllVal)));
    case VT_ERROR:
      return Call(L"CErr", std::to_wstring(static_cast<long>(payload(v->scode, v->pscode))));
    case VT_R4: {
      const auto text = RealLiteral(payload(v->fltVal, v->pfltVal));
      if (!text) return std::nullopt;
      return Call(L"CSng", *text);
    }
    case VT_R8: {
      const auto text = RealLiteral(payload(v->dblVal, v->pdblVal));
      if (!text) return std::nullopt;
      return Call(L"CDbl", *text);
    }
    case VT_CY:
      return Call(L"CCur", Quoted(CurrencyText(payload(v->cyVal, v->pcyVal).int64)));
    case VT_DECIMAL:
      return Call(L"CDec", Quoted(DecimalLiteral(ref ? *v->pdecVal : v->decVal)));
    case VT_DATE:
      return Call(L"CDate", Quoted(DateText(payload(v->date, v->pdate))));
    case VT_BSTR: {
      const BSTR b = payload(v->bstrVal, v->pbstrVal);
      const std::wstring text(b ? b : L"", b ? SysStringLen(b) : 0);
      return TextLiteral(text);
    }
    case VT_DISPATCH:
      if (payload(v->pdispVal, v->ppdispVal) == nullptr) return L"Nothing";
      return std::nullopt;
    case VT_ARRAY | VT_VARIANT: {
      SAFEARRAY* array = payload(v->parray, v->pparray);
      if (!array || SafeArrayGetDim(array) != 1) return std::nullopt;
      LONG lower = 0, upper = -1;
      SafeArrayGetLBound(array, 1, &lower);
      SafeArrayGetUBound(array, 1, &upper);
      std::wstring out = lower == 0 ? L"Array(" : L"ArrayFrom(" + std::to_wstring(lower);
      bool first = lower == 0;
      for (LONG i = lower; i <= upper; ++i) {
        VARIANT element;
        VariantInit(&element);
        if (FAILED(SafeArrayGetElement(array, &i, &element))) return std::nullopt;
        const auto literal = Literal(element);
        VariantClear(&element);
        if (!literal) return std::nullopt;
        out += first ? L"" : L", ";
        out += *literal;
        first = false;
      }
      return out + L")";
    }
    default:
      return std::nullopt;
  }
}

}  // namespace orbelin::test

#endif  // ORBELIN_TESTS_COM_CALL_SCRIPT_LITERAL_HPP_
