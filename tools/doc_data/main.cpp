// Writes what the reference pages and the manual page take from the type
// library's table, so that their signatures, defaults and one-line
// descriptions cannot drift from what clients see:
//   orbelin_doc_data json OUT        every class with its members (their
//                                    parameters, defaults and descriptions)
//                                    and enumerations, as JSON
//   orbelin_doc_data man IN OUT      the manual page IN with its members
//                                    section filled in
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "interface_view.hpp"
#include "member_tables.hpp"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: orbelin_doc_data json OUT\n"
               "       orbelin_doc_data man IN OUT\n");
  return 2;
}

bool Write(const char* path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  if (!file) std::fprintf(stderr, "orbelin_doc_data: cannot write %s\n", path);
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orbelin::doc_data;
  if (argc < 3) return Usage();
  const std::string kind = argv[1];
  if (kind == "json" && argc == 3) return Write(argv[2], ClassesJson()) ? 0 : 1;
  if (kind == "man" && argc == 4) {
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream page;
    page << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "orbelin_doc_data: cannot read %s\n", argv[2]);
      return 1;
    }
    std::string text;
    if (!FillManualPage(page.str(), text)) {
      std::fprintf(stderr, "orbelin_doc_data: %s has no line %s\n", argv[2],
                   kManualPageMarker.data());
      return 1;
    }
    return Write(argv[3], text) ? 0 : 1;
  }
  return Usage();
}
