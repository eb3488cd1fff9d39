#pragma once
// How a fuzz target hands its input to a reader: a folder of its own for the run, and the bytes
// written there as a file.
#include <stdlib.h>  // mkdtemp

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace zet::fuzzing {

// A new folder "zet-NAME-XXXXXX" in the temporary folder, or in /dev/shm when `inMemory` and it
// can be made there (for targets that sync many files a round).
inline std::string MakeScratchFolder(const std::string& name, bool inMemory = false) {
  if (inMemory) {
    std::string memory = "/dev/shm/zet-" + name + "-XXXXXX";
    if (mkdtemp(memory.data())) return memory;
  }
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("zet-" + name + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// The input as the file `path`; a run that cannot write it is no test, so it stops.
inline void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

}  // namespace zet::fuzzing
