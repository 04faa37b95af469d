// bundle-append LIBRARY ARCHIVE: appends the bundle's resource archive to the built library.
#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bundle-append LIBRARY ARCHIVE\n";
    return 2;
  }
  std::ifstream archive(argv[2], std::ios::binary);
  if (!archive) {
    std::cerr << "bundle-append: cannot read " << argv[2] << "\n";
    return 1;
  }
  // Append mode keeps the library's bytes and writes the archive after its end; a missing library
  // file is created.
  std::ofstream library(argv[1], std::ios::binary | std::ios::app);
  if (!library) {
    std::cerr << "bundle-append: cannot write " << argv[1] << "\n";
    return 1;
  }
  library << archive.rdbuf();
  // Checked after the flush, so a failed write of the copied bytes also gives exit status 1 (2 is
  // kept for bad usage).
  library.flush();
  if (!library) {
    std::cerr << "bundle-append: writing " << argv[1] << " failed\n";
    return 1;
  }
  return 0;
}
