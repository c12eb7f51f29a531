// Runs "orbelin --list" as a process and reads its listing back against the
// type library's table: every member in slot order with its kind, dispatch
// id, each parameter's name, type, by-reference and optional flags and
// default, and its one-line description; then every enumeration with its
// members, numbers and descriptions.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "orbelin/internal/libraries.hpp"
#include "orbelin/text.hpp"

namespace {

using orbelin::ToUtf8;
using orbelin::automation::EnumInfo;
using orbelin::automation::MemberInfo;
using orbelin::automation::MemberKind;
using orbelin::automation::ParamInfo;
using orbelin::automation::ParamType;
using orbelin::automation::TypeLibraryInfo;

std::vector<std::string> HostLines(const std::string& args, int& status) {
  const std::string command = std::string(ORBELIN_HOST) + " " + args;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  status = pclose(pipe.release());
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const char* KindWord(MemberKind kind) {
  return kind == MemberKind::kMethod ? "method" : kind == MemberKind::kPropertyGet ? "get" : "put";
}

std::string TypeWord(ParamType type, const EnumInfo* enumeration) {
  switch (type) {
    case ParamType::kText:
      return "String";
    case ParamType::kValue:
      return "Variant";
    case ParamType::kBoolean:
      return "Boolean";
    case ParamType::kInt32:
      return "Long";
    case ParamType::kEnum:
      return ToUtf8(enumeration->name);
  }
  return "?";
}

// The number a listed default stands for: an enumeration member's, True -1,
// False 0, or the number written.
std::int32_t DefaultNumber(const std::string& text) {
  if (text == "True") return -1;
  if (text == "False") return 0;
  for (const TypeLibraryInfo* library : orbelin::automation::kLibraries) {
    for (const auto& e : library->enums) {
      for (const auto& m : e.members) {
        if (ToUtf8(m.name) == text) return m.value;
      }
    }
  }
  return std::stoi(text);
}

void ExpectParameter(const std::string& listed, const ParamInfo& p) {
  static const std::regex kParam(
      R"(^(\[)?(ParamArray )?(ByRef )?(\w+) As (\w+)(?: = ([^\]\s]+))?(\])?$)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(listed, m, kParam)) << "-->|" << listed << "|<--";
  EXPECT_EQ(m[4], ToUtf8(p.name));
  EXPECT_EQ(m[5], TypeWord(p.type, p.enumeration));
  EXPECT_EQ(m[3].matched, p.by_ref);
  EXPECT_EQ(m[1].matched, p.optional);
  EXPECT_EQ(m[7].matched, p.optional);
  EXPECT_EQ(m[2].matched, p.param_array);
  EXPECT_EQ(m[6].matched, p.has_default);
  if (p.has_default && m[6].matched) EXPECT_EQ(DefaultNumber(m[6]), p.default_value);
}

std::vector<std::string> SplitParameters(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (!list.empty()) {
    const std::size_t comma = list.find(", ", start);
    parts.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return parts;
}

// The enumerations a class's members take: those of the libraries its
// library refers to, then its own.
void AddEnums(const TypeLibraryInfo& library, std::vector<const EnumInfo*>& out) {
  for (const TypeLibraryInfo* imported : library.imports) AddEnums(*imported, out);
  for (const EnumInfo& e : library.enums) out.push_back(&e);
}

void ExpectListing(const std::string& args, const TypeLibraryInfo& library,
                   const orbelin::automation::ClassInfo& cls) {
  std::vector<const MemberInfo*> members;
  orbelin::automation::ForEachMember(*cls.default_interface,
                                     [&](const MemberInfo& m) { members.push_back(&m); });
  std::vector<const EnumInfo*> enums;
  AddEnums(library, enums);
  int status = -1;
  const std::vector<std::string> lines = HostLines(args, status);
  EXPECT_EQ(status, 0);
  ASSERT_GE(lines.size(), members.size() + 3);

  std::ostringstream header;
  header << ToUtf8(cls.name) << " (" << ToUtf8(cls.prog_id) << "), interface "
         << ToUtf8(cls.default_interface->name) << ": " << members.size()
         << " members in slot order";
  EXPECT_EQ(lines[0], header.str());

  static const std::regex kMember(R"(^ *(\d+)  (\w+) +0x([0-9A-F]{8})  (\w+)(.*?)  ' (.+)$)");
  std::size_t at = 3;  // after the header, a blank line and the column titles
  for (const MemberInfo* listed_member : members) {
    const MemberInfo& member = *listed_member;
    SCOPED_TRACE(ToUtf8(member.name) + " " + KindWord(member.kind));
    ASSERT_LT(at, lines.size());
    std::smatch m;
    const std::string& line = lines[at++];
    ASSERT_TRUE(std::regex_match(line, m, kMember)) << "-->|" << line << "|<--";
    EXPECT_EQ(std::stoi(m[1]), member.slot);
    EXPECT_EQ(m[2], KindWord(member.kind));
    EXPECT_EQ(static_cast<std::int32_t>(std::stoul(m[3], nullptr, 16)), member.dispid);
    EXPECT_EQ(m[4], ToUtf8(member.name));
    EXPECT_EQ(m[6], ToUtf8(member.help));
    const std::string rest = m[5];
    if (member.kind == MemberKind::kPropertyGet) {
      EXPECT_EQ(rest, " As " + TypeWord(member.result_type, member.result_enum));
      continue;
    }
    ASSERT_TRUE(rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') << rest;
    const auto listed = SplitParameters(rest.substr(1, rest.size() - 2));
    ASSERT_EQ(listed.size(), member.params.size()) << rest;
    for (std::size_t i = 0; i < listed.size(); ++i) ExpectParameter(listed[i], member.params[i]);
  }

  ASSERT_LT(at + 1, lines.size());
  EXPECT_EQ(lines[at++], "");
  EXPECT_EQ(lines[at++], "Enumerations:");
  for (const EnumInfo* e : enums) {
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at++], ToUtf8(e->name));
    for (const auto& member : e->members) {
      ASSERT_LT(at, lines.size());
      EXPECT_EQ(lines[at++], "  " + ToUtf8(member.name) + " = " + std::to_string(member.value) +
                                 "  ' " + ToUtf8(member.help));
    }
  }
  EXPECT_EQ(at, lines.size()) << "lines after the last enumeration";
}

TEST(HostList, ListsClsOrbelin) {
  ExpectListing("--list", orbelin::automation::kOrbelinLibrary,
                orbelin::automation::kClsOrbelinClass);
}

// All 46 members of _clsOrbelinEx, the base's first, and the enumerations of
// both libraries.
TEST(HostList, ListsTheClassThatClassChooses) {
  for (const char* args :
       {"--class OrbelinEx.clsOrbelinEx --list", "--list --class orbelinex.CLSORBELINEX"}) {
    SCOPED_TRACE(args);
    ExpectListing(args, orbelin::automation::kOrbelinExLibrary,
                  orbelin::automation::kClsOrbelinExClass);
  }
}

}  // namespace
