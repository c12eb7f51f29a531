// Runs a fuzz harness over saved inputs without libFuzzer, so that the corpus
// and the regression inputs are checked by every compiler's build:
//
//   builder_replay PATH...   host_replay PATH...
//
// Each PATH is a file or a folder, read recursively; every file goes once
// through the harness's LLVMFuzzerTestOneInput, in name order. A harness that
// finds a fault aborts (or traps); the input it was given is named on stderr
// first, so the failing file is known without a debugger.
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The input being run, for the signal handler.
const char* g_current = nullptr;

extern "C" void ReportInput(int signal_number) {
  if (g_current != nullptr) {
    std::fputs("replay: the harness stopped on ", stderr);
    std::fputs(g_current, stderr);
    std::fputs("\n", stderr);
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

bool Collect(const fs::path& path, std::vector<fs::path>& files) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  } else if (fs::is_regular_file(path, error)) {
    files.push_back(path);
  } else {
    std::fprintf(stderr, "replay: %s is neither a file nor a folder\n", path.string().c_str());
    return false;
  }
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH...\n", argv[0]);
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    if (!Collect(argv[i], files)) return 2;
  }
  std::sort(files.begin(), files.end());
  for (int s : {SIGABRT, SIGSEGV, SIGILL, SIGFPE}) std::signal(s, ReportInput);

  std::size_t bytes = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    // An input of exactly its own size on the heap, as libFuzzer passes it,
    // so that a sanitizer sees a read past its end.
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "replay: cannot read %s\n", file.string().c_str());
      return 2;
    }
    const std::string name = file.string();
    g_current = name.c_str();
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[data.size()]);
    std::copy(data.begin(), data.end(), exact.get());
    LLVMFuzzerTestOneInput(exact.get(), data.size());
    g_current = nullptr;
    bytes += data.size();
  }
  std::printf("replayed %zu inputs (%zu bytes)\n", files.size(), bytes);
  return files.empty() ? 1 : 0;
}
