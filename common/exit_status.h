// The program's exit statuses, one name for each line of the README's table,
// and the codes of internal errors, which only a defect can reach. The
// numbers are the program's external vocabulary: callers match on them.
#pragma once

namespace vrz {

enum class ExitStatus : int {
  kSuccess = 0,                // package complete, or usage printed
  kCompilerFailed = 1,         // the network compiler failed, or memory ran out
  kInputMissing = 2,           // configuration, word list or pack file missing
  kBadCommandLine = 3,
  kBadContinuation = 4,        // malformed line continuation in a text file
  kMagicWordSection = 5,       // missing, empty or with more than two words
  kNoCommand = 7,
  kCommandTooLong = 8,         // more than five words
  kCommandSectionLines = 9,    // a command section of more than one line
  kCannotWrite = 10,           // the output directory or a package file
  kUnknownKeyOrValue = 11,
  kOptionsFileUnopenable = 12,
  kDuplicateCommand = 13,
  kTooManyWords = 14,          // more than 256 different words
  kUnknownMagicWord = 15,
  kMalformedPackFile = 16,
  kExtensionWordsMissing = 17,
  kMagicWordAsCommand = 18,
  kSourceMissing = 19,         // -d not given
  kPackTooOld = 21,
  kWrongPackage = 22,          // the package would not do what the configuration says
};

inline int exit_code(ExitStatus status) { return static_cast<int>(status); }

// Internal errors end the run with their code as exit status (100 and up).
enum class InternalError : int {
  kSlotTableSize = 100,           // the command slot table has not 40 entries
  kSlotTooLong = 102,             // a slot of more than five entries
  kOptimizerWordNumber = 104,     // a merged command names an unknown word number
  kSettingWithoutDefault = 105,
  kNotASettingKey = 106,
  kCommandTreeInsert = 111,
  kOperatorToken = 113,           // an extension operator of more than one character
  kExtensionNotExpanded = 114,
  kExtensionIdOutsideTable = 115,
  kValueWordMissing = 116,
  kExtensionWithoutFile = 117,
  kWordFileMissing = 118,
  kBootNumberMissing = 119,
  kWordFileLength = 120,
  kReportSettingsClosed = 121,
  kReportRecognitionClosed = 122,
  kBlankExtensionLine = 124,
  kTooFewVariants = 125,
};

enum class WarningCode : int {
  kLimitedFeatures = 5,  // the pack is compatible, but lacks some features
  kLimitedPack = 20,     // no stabilizer word in the vocabulary
};

}  // namespace vrz
