// What a directory named on a command line holds, told by the names of its
// files: a language pack (the compiler's -d), a package (what the compiler
// writes and the inspector and the listener read), or neither. The programs
// use it to say which of the two the user has named where the other belongs.
// Tested by directory_kind_test.cc.
#pragma once

#include <string>
#include <string_view>

namespace vrz {

enum class DirectoryKind {
  kAbsent,        // nothing at that path
  kNotDirectory,  // a file, or anything else that holds no files
  kPackage,       // the network file or the command file is there
  kLanguagePack,  // no package file, but the pack's LRS-NN.bin files
  kOther,         // a directory with neither
};

DirectoryKind directory_kind(const std::string& path);

// "LRS-41.bin": the form of every file name of a language pack.
bool is_pack_file_name(std::string_view name);

}  // namespace vrz
