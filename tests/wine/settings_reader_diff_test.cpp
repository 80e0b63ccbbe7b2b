// Asks the system's profile functions and the reader the same questions about
// the same files, and expects the same answers.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "startup/settings_file_win32.h"
#include "startup/settings_reader.h"

namespace launcher {
namespace {

using namespace std::string_literals;

// An empty wrapper when the file cannot be opened.
fw::KernelHandle OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    // Callers differ only in access, share and disposition. A share of 0 keeps every other opener
    // out while the handle lives, which the locked case at the end of these tests is built on.
    const HANDLE handle = CreateFileA(path.c_str(), access, share, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, which is not null, so it is turned into
    // null for the callers, who test the wrapper as a truth value.
    return fw::KernelHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// A fresh folder under the temporary path, removed with everything written
// into it.
class ScratchFolder {
public:
    // The process id and the tick count keep runs side by side apart. Should the name exist
    // already, CreateDirectoryA fails and Created() is false, so a folder left by another run is
    // never taken over. GetTempPathA ends its path with a backslash, hence no separator here.
    ScratchFolder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + "brelvane-reader-" + std::to_string(GetCurrentProcessId()) +
                "-" + std::to_string(GetTickCount());
        created_ = CreateDirectoryA(path_.c_str(), nullptr) != FALSE;
    }
    // Files go first, since RemoveDirectoryA only removes an empty folder. A file put here other
    // than through Write would keep the folder on the disk.
    ~ScratchFolder() {
        for (const std::string& file : files_) DeleteFileA(file.c_str());
        RemoveDirectoryA(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Created() const { return created_; }
    const std::string& Path() const { return path_; }

    // Every file gets a name of its own: the system keeps parsed files by name.
    std::string Write(const std::string& bytes) {
        // The number is the count before this file is added: settings0.ini, then settings1.ini,
        // and so on.
        const std::string file = path_ + "\\settings" + std::to_string(files_.size()) + ".ini";
        // Noted before the file is opened, so that one left half written by a failure is deleted
        // too.
        files_.push_back(file);
        const fw::KernelHandle handle = OpenFile(file, GENERIC_WRITE, 0, CREATE_ALWAYS);
        DWORD written = 0;
        const bool done = handle &&
                          WriteFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                    &written, nullptr) &&
                          written == bytes.size();
        // An empty string stands for any failure: not opened, not written, or written short.
        return done ? file : std::string();
    }

private:
    std::string path_;
    bool created_ = false;
    std::vector<std::string> files_;
};

// The reader gets the very bytes that Write puts into the file, so both sides start from the same
// input. The conversion passed along is for files whose text is Unicode, as the narrow profile
// functions answer in the ANSI code page.
SettingsReader ReadBytes(const std::string& bytes) {
    return SettingsReader::FromBytes(bytes, &SystemWideToAnsi);
}

// One call of GetPrivateProfileString without its file. The size counts the closing NUL as the
// system does, so 4 leaves room for three characters; for the wide form it counts UTF-16 units.
// Section and key are strings and so never null, which leaves out the calls that list names.
struct Question {
    std::string section;
    std::string key;
    std::string defaultText;
    std::size_t size;
};

// PrintToString quotes the text and escapes control bytes, so a failure over a name such as "\x1c"
// "fs" or one with trailing blanks can still be read.
std::string Describe(const Question& q) {
    return "[" + testing::PrintToString(q.section) + "] " + testing::PrintToString(q.key) +
           " default " + testing::PrintToString(q.defaultText) + " size " +
           std::to_string(q.size);
}

constexpr char kGuard = '\x7f';

// The system's answer, from a buffer with guard bytes behind the given size.
struct SystemAnswer {
    std::string text;
    // The count the system returns, without the closing NUL. It is kept beside the text because
    // the two could disagree.
    DWORD length = 0;
    bool guardKept = true;
};

// The system is told of q.size characters only; the eight behind them must still be guards
// afterwards.
SystemAnswer AskSystem(const std::string& file, const Question& q) {
    std::vector<char> buffer(q.size + 8, kGuard);
    SystemAnswer answer;
    answer.length = GetPrivateProfileStringA(q.section.c_str(), q.key.c_str(),
                                             q.defaultText.c_str(), buffer.data(),
                                             static_cast<DWORD>(q.size), file.c_str());
    // The search for the NUL stops at the given size, so an answer left unterminated cannot run
    // into the guards. With size 0 there is no room even for a NUL, and the text stays empty. Had
    // the system written nothing, the guards that fill the buffer would show up as the text.
    if (q.size > 0) answer.text.assign(buffer.data(), strnlen(buffer.data(), q.size));
    for (std::size_t i = q.size; i < buffer.size(); ++i) {
        if (buffer[i] != kGuard) answer.guardKept = false;
    }
    return answer;
}

// Text and length are compared separately: the system's text ends at its first NUL, while the
// reader's string could hold more behind one. For abcdef at size 4 both must give "abc" and 3.
void ExpectSameString(const std::string& file, const SettingsReader& reader, const Question& q) {
    SCOPED_TRACE(Describe(q));
    const SystemAnswer system = AskSystem(file, q);
    const std::string ours = reader.GetString(q.section, q.key, q.defaultText, q.size);
    EXPECT_TRUE(system.guardKept);
    EXPECT_EQ(ours, system.text);
    EXPECT_EQ(ours.size(), system.length);
}

// The system returns a UINT, so negative numbers are compared in their unsigned form: -1 is
// 4294967295, and a default of -7 comes back as 4294967289.
void ExpectSameInt(const std::string& file, const SettingsReader& reader,
                   const std::string& section, const std::string& key, INT defaultValue) {
    SCOPED_TRACE("int [" + testing::PrintToString(section) + "] " + testing::PrintToString(key) +
                 " default " + std::to_string(defaultValue));
    const UINT system =
        GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, file.c_str());
    EXPECT_EQ(reader.GetInt(section, key, defaultValue), system);
}

// Every section asked with every key, as text with several defaults and as
// an integer.
struct FileCase {
    // Only a label for the trace.
    std::string name;
    std::string bytes;
    // Sections and keys are spelled as the question is put, not as the file is encoded: in the
    // ANSI code page for the narrow form, in UTF-8 for the wide one.
    std::vector<std::string> sections;
    std::vector<std::string> keys;
};

// Not "   ": the documentation strips every trailing blank of a default,
// where Wine keeps one space of a default made of spaces only.
const char* const kDefaults[] = {"D", "", "dflt  ", "pad\t", "\"q q\"", "'x\""};

// The tests write down no expected answers, only files and questions; the system's answer is the
// measure. A case therefore proves agreement, and a new one needs no known result. GoogleTest
// makes a new fixture for each test, and with it a new folder.
class SettingsReaderDiff : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, which a check in a constructor
    // could not do.
    void SetUp() override { ASSERT_TRUE(folder_.Created()) << folder_.Path(); }

    // ASSERT_ macros need a function returning void, so this one records the failure and returns
    // an empty path, on which the callers stop.
    std::string Write(const std::string& bytes) {
        const std::string file = folder_.Write(bytes);
        EXPECT_FALSE(file.empty());
        return file;
    }

    // Each pair of section and key costs eight questions: six defaults as text and two as
    // integers. The names case, with 12 sections and 14 keys, asks 1344. Names that are not in the
    // file belong in the lists as well, since they are what brings the defaults into play.
    void ExpectSameAnswers(const FileCase& c) {
        SCOPED_TRACE(c.name);
        const std::string file = Write(c.bytes);
        if (file.empty()) return;
        const SettingsReader reader = ReadBytes(c.bytes);
        for (const std::string& section : c.sections) {
            for (const std::string& key : c.keys) {
                for (const char* defaultText : kDefaults) {
                    // Size 100 is more than any text in these cases needs, so nothing is cut here;
                    // cutting is left to ExpectSameCuts.
                    ExpectSameString(file, reader, {section, key, defaultText, 100});
                }
                ExpectSameInt(file, reader, section, key, 5);
                // A second default, because a key whose number is itself 5 would look just like a
                // missing one above.
                ExpectSameInt(file, reader, section, key, -7);
            }
        }
    }

    // One question at many sizes, all put to the same file. Sizes at which Wine is known to differ
    // have to be left out by the caller.
    void ExpectSameCuts(const std::string& bytes, const std::string& section,
                        const std::string& key, const std::string& defaultText,
                        const std::vector<std::size_t>& sizes) {
        const std::string file = Write(bytes);
        if (file.empty()) return;
        const SettingsReader reader = ReadBytes(bytes);
        for (std::size_t size : sizes) {
            ExpectSameString(file, reader, {section, key, defaultText, size});
        }
    }

    ScratchFolder folder_;
};

// Repeated sections and keys show which one counts, and whether a key missing from the first
// [Options] is looked for in the second. The empty and the blank section name ask for the line
// before any section. In a Western code page \xc9 and \xe9 are one letter in two cases, so that
// section tests case beyond ASCII.
TEST_F(SettingsReaderDiff, MatchesNamesInAnyCaseAndWithBlanks) {
    ExpectSameAnswers({"names",
                       "lead=before any section\r\n"
                       "[Options]\r\n"
                       "Caption = Hello World  \r\n"
                       "  MainWindowWidth\t=\t-1\r\n"
                       "[ Spaced Name ]\r\n"
                       " key with blanks  =  value with  blanks  \r\n"
                       "[options]\r\n"
                       "Caption=second section ignored\r\n"
                       "Extra=only in the second section\r\n"
                       "[Entry1]\r\n"
                       "Name=first\r\n"
                       "NAME=second key ignored\r\n"
                       "Flag\r\n"
                       "Flag=after a line without equals\r\n"
                       "Empty=\r\n"
                       "[\xc9t\xe9]\r\n"
                       "K\xc9y=accented\r\n",
                       {"Options", "OPTIONS", " options\t", "Spaced Name", "spaced NAME",
                        "Spaced  Name", "Entry1", "", " ", "\xc9t\xe9", "\xe9t\xe9", "Missing"},
                       {"Caption", "caption", "  CAPTION ", "MainWindowWidth", "key with blanks",
                        "Extra", "Name", "name", "Flag", "Empty", "lead", "K\xc9y", "k\xe9y",
                        "Absent"}});
}

// The edges are a lone quote, which is no pair, two quotes with nothing between, and four, where
// one pair removed leaves two. Blanks stand outside and inside the quotes of "spaced", and
// "number" shows what GetInt makes of a quoted value with a leading blank.
TEST_F(SettingsReaderDiff, RemovesOnePairOfQuotes) {
    ExpectSameAnswers({"quotes",
                       "[Q]\r\n"
                       "double=\"a b\"\r\n"
                       "single='a b'\r\n"
                       "mixed1=\"a b'\r\n"
                       "mixed2='a b\"\r\n"
                       "inner=x\"y\"\r\n"
                       "only=\"\r\n"
                       "two=\"\"\r\n"
                       "four=\"\"\"\"\r\n"
                       "spaced=  \" a \"  \r\n"
                       "open=\"abc\r\n"
                       "number=\" 42\"\r\n",
                       {"Q"},
                       {"double", "single", "mixed1", "mixed2", "inner", "only", "two", "four",
                        "spaced", "open", "number"}});
}

// Lines that can be read in two ways are asked for in both: [a]b] as section "a]b" and as "a",
// [U=5 as section "U" and as key "[U", and [T] with text behind it as a section and as a key.
// Whichever reading the system takes, the reader has to take it too.
TEST_F(SettingsReaderDiff, ReadsCommentLikeAndOddLines) {
    ExpectSameAnswers({"odd lines",
                       "; leading comment\r\n"
                       "[C]\r\n"
                       "; comment=1\r\n"
                       "# hash=2\r\n"
                       "[NoClose\r\n"
                       "[U=5\r\n"
                       "key [x]=3\r\n"
                       "a=b=c\r\n"
                       "=no name\r\n"
                       "[T] trailing text\r\n"
                       "t=1\r\n"
                       "[a]b]\r\n"
                       "z=2\r\n"
                       "[]\r\n"
                       "hidden=1\r\n"
                       "[ ]\r\n"
                       "hidden2=1\r\n",
                       {"C", "T", "a]b", "a", "", " ", "NoClose", "U"},
                       {"; comment", ";", "; leading comment", "# hash", "#", "[NoClose", "[U",
                        "key [x]", "a", "", "t", "z", "hidden", "hidden2", "T] trailing text"}});
}

// Two of the line ends, "\n\r" and "\r\r\n\n", may also count as several ends with empty lines
// between, which must not change any answer.
TEST_F(SettingsReaderDiff, EndsLinesAtCrLfOrBoth) {
    const std::string lines[] = {"[S]", "a=1", "", "b = 2 ", "[T]", "c=3", "d=4"};
    for (const char* end : {"\r\n", "\n", "\r", "\n\r", "\r\r\n\n"}) {
        for (bool finalEnd : {true, false}) {
            std::string bytes;
            for (const std::string& line : lines) bytes += line + end;
            // Cuts off just the last line end, so that d=4 stops at the end of the file. With
            // "\r\n" the seven lines make 35 bytes, and 33 remain.
            if (!finalEnd) bytes.resize(bytes.size() - std::strlen(end));
            ExpectSameAnswers({testing::PrintToString(end) +
                                   (finalEnd ? " with a final one" : " without a final one"),
                               bytes,
                               {"S", "T"},
                               {"a", "b", "c", "d"}});
        }
    }
}

// Control bytes and \xa0 stand around names and values to show which of them count as blanks. Some
// names are asked both bare and with such bytes, as the question is trimmed by rules of its own.
// The literal "\x1c" "fs" is split because an f right after the escape would be read as another
// hex digit.
TEST_F(SettingsReaderDiff, DropsTheSameBlanks) {
    ExpectSameAnswers({"blanks",
                       "\t[\vB\f]\x1a\r\n"
                       "\t\v\f\x1a k \x1a\t=\v\f v \x1a\r\n"
                       "\xa0nb\xa0=\xa0v\xa0\r\n"
                       "ctl=\x01v\x1f\r\n"
                       "\x1c" "fs\x1c=\x1dv\x1e\r\n"
                       "num=\x01\x02 5\r\n"
                       "eof=v\x1a\r\n"
                       "\x1a\r\n",
                       {"B", "\tB\x1a"},
                       {"k", "\vk\f", "nb", "\xa0nb\xa0", "ctl", "fs", "\x1c" "fs\x1c", "num",
                        "eof"}});
}

// The s suffix is needed: without it the string would be built from a pointer and end at the first
// NUL. Some NULs follow a blank, as in "ab \0c=1", which shows whether blanks are dropped before
// or after the text is cut there; hence both "ab" and "ab " as keys.
TEST_F(SettingsReaderDiff, EndsNamesAndValuesAtNul) {
    ExpectSameAnswers({"NUL bytes",
                       "[N]\r\n"
                       "k=ab \0cd\r\n"
                       "xy\0 =2\r\n"
                       "ab \0c=1\r\n"
                       "z=\0\r\n"
                       "[ab\0c]\r\n"
                       "k=1\r\n"
                       "[cd \0e]\r\n"
                       "k=2\r\n"s,
                       {"N", "ab", "ab c", "cd", "cd "},
                       {"k", "xy", "ab", "ab ", "z"}});
}

// Signs, the prefixes for hexadecimal, octal and binary, digits that do not fit their base, quotes
// and overflow. 4294967295 is the largest UINT, and the two values after it are the first to go
// beyond.
TEST_F(SettingsReaderDiff, ReadsIntegers) {
    const char* const values[] = {
        "42", "+5", "-5", "-1", "-12", "0x1F", "0x1f", "-0x10", "0o17", "0o8", "0b101", "0b102",
        "0X1F", "0O7", "0B11", "0x", "0xg", "00012", "12abc", "1 2", "abc", "- 5", "--5", "+-5",
        "'12'", "\" 12\"", "\" \"", "\"\"", "4294967295", "4294967296", "4294967297",
        "0x7fffffffffff", "99999999999999999999999999999999", "-99999999999999999999999999999",
        "65535", "65536", "-32768", "0xFFFFFFFF", "2147483648"};
    std::string bytes = "[N]\r\nempty=\r\nflag\r\n";
    // Three ways to have no number: an empty value, a line without an equals sign, and no line at
    // all.
    std::vector<std::string> keys = {"empty", "flag", "absent"};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        keys.push_back("k");
        keys.back() += std::to_string(i);
        // The number in the key is the index into values, so a failure reported for k9 is about
        // "0o8".
        bytes += keys.back() + "=" + values[i] + "\r\n";
    }
    ExpectSameAnswers({"integers", bytes, {"N"}, keys});
}

// The size includes the NUL, so abcdef is whole from 7 on and abcde at 6. The default "abc   "
// shows whether its trailing blanks are gone before the size is applied: at 5 and 6 a blank would
// otherwise still fit.
TEST_F(SettingsReaderDiff, CutsToTheSameSize) {
    const std::vector<std::size_t> upToTen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ExpectSameCuts("[S]\r\nk=abcdef\r\n", "S", "k", "D", upToTen);
    ExpectSameCuts("[S]\r\nk=v\r\n", "S", "absent", "abcdef", upToTen);
    ExpectSameCuts("[S]\r\nk=abcdef\r\n", "S", "absent", "abc   ", upToTen);
    // Size 7 is left out: Wine cuts "abcdef" in quotes to abcde there, though
    // it fits; the reader keeps the documented rule and gives abcdef.
    const std::vector<std::size_t> quotedSix = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
    ExpectSameCuts("[S]\r\nk=\"abcdef\"\r\n", "S", "k", "D", quotedSix);
    ExpectSameCuts("[S]\r\nk='abcdef'\r\n", "S", "k", "D", quotedSix);
    ExpectSameCuts("[S]\r\nk=v\r\n", "S", "absent", "\"abcdef\"", quotedSix);
    // Nothing is left between the quotes, so even size 1 has room for the whole answer.
    ExpectSameCuts("[S]\r\nk=\"\"\r\n", "S", "k", "D", {0, 1, 2, 3});
}

// Guards against fixed line buffers in the reader. 5000 letters need size 5001, so 5000 cuts off
// one, and 65536 is a size that no longer fits into 16 bits.
TEST_F(SettingsReaderDiff, ReadsLongLines) {
    const std::string value(5000, 'v');
    const std::string bytes = "[L]\r\nlong=" + value + "\r\nquoted=\"" + value + "\"\r\n" +
                              std::string(5000, 'k') + "=long name\r\nafter=1\r\n";
    ExpectSameCuts(bytes, "L", "long", "D", {2, 4999, 5000, 5001, 5002, 6000, 65536});
    // Not 5001 for the quoted one, for the reason given above.
    ExpectSameCuts(bytes, "L", "quoted", "D", {2, 4999, 5000, 5002, 6000});
    // The long name is asked in capitals, so all 5000 letters have to be compared without regard
    // to case.
    ExpectSameCuts(bytes, "L", std::string(5000, 'K'), "D", {100});
    // Reading must go on at the right place after the long lines.
    ExpectSameCuts(bytes, "L", "after", "D", {100});
}

// The file starts with the UTF-8 mark, but the questions are in the ANSI code page: \xdc asks for
// what the file spells \xc3\x9c. Wide spaces around two of the values show whether they are
// trimmed as blanks. "Bad" holds malformed sequences, and "Cut" ends the file without a line end,
// after a lead byte that lacks its followers.
TEST_F(SettingsReaderDiff, ConvertsUtf8ToTheAnsiCodePage) {
    ExpectSameAnswers({"UTF-8",
                       "\xef\xbb\xbf"
                       "[\xc3\x9c" "ber]\r\n"
                       "Name=Caf\xc3\xa9 \xce\xa9\xce\xa3 \xe2\x82\xac \xe2\x98\x83 "
                       "\xf0\x9f\x98\x80\r\n"
                       "Sp\xc3\xa4" "ce=\xe3\x80\x80v\xe3\x80\x80\r\n"
                       "Em=\xe2\x80\x83v\xe2\x80\x83\r\n"
                       "Bad=\xe2\x82x\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\x80\x80\xf0\x9f\x98x\r\n"
                       "Cut=x\xe2y",
                       {"\xdc" "ber", "\xfc" "ber", "Uber"},
                       {"Name", "Sp\xe4" "ce", "Em", "Bad", "Cut"}});
}

// The byte order mark comes first, then each unit as two bytes: U+20AC is AC 20 in little endian
// and 20 AC in big endian. Characters beyond U+FFFF are already two units in the text and need no
// care here.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (char16_t c : text) {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>(c >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST_F(SettingsReaderDiff, ReadsUtf16Files) {
    const std::u16string text =
        u"[W\u00fc]\r\nName=Caf\u00e9 \u03a9 \u20ac \u2020\r\nSpace=\u3000v\u3000\r\n"
        u"Nul=ab\u0000cd\r\nNum=0x10\r\n"s;
    for (bool bigEndian : {false, true}) {
        ExpectSameAnswers({bigEndian ? "UTF-16BE" : "UTF-16LE", Utf16(text, bigEndian),
                           {"W\xfc", "w\xdc"},
                           {"Name", "Space", "Nul", "Num"}});
    }
}

// The wide form, for a reader that keeps Unicode: questions and answers in
// UTF-8 here, in UTF-16 for the system.
std::wstring Widened(const std::string& text, UINT codePage) {
    // MultiByteToWideChar takes a length of 0 for an error, so empty text never gets there. The
    // first call below only measures, the second converts. The length passed leaves out the NUL,
    // so none is counted in the result.
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed > 0 ? needed : 0), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), needed);
    return wide;
}

// The counterpart of Widened for the system's answers. The last two arguments have to be null for
// CP_UTF8, which accepts neither a default character nor a flag for its use.
std::string Utf8Of(const wchar_t* units, std::size_t count) {
    if (count == 0) return {};
    const int length = static_cast<int>(count);
    const int needed = WideCharToMultiByte(CP_UTF8, 0, units, length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, units, length, text.data(), needed, nullptr, nullptr);
    return text;
}

// The text is turned into UTF-8 to match the reader's, while the length stays as the system
// counted it; UnitsOf bridges the two.
struct WideAnswer {
    std::string text;
    DWORD length = 0;  // in UTF-16 units
    bool guardKept = true;
};

// As AskSystem, but sizes, guards and the returned length are in UTF-16 units. The path is widened
// from the ANSI code page, because the scratch folder's name came from an ANSI call; the questions
// are UTF-8.
WideAnswer AskSystemWide(const std::string& file, const Question& q) {
    constexpr wchar_t kWideGuard = 0x7f7f;
    std::vector<wchar_t> buffer(q.size + 8, kWideGuard);
    WideAnswer answer;
    answer.length = GetPrivateProfileStringW(
        Widened(q.section, CP_UTF8).c_str(), Widened(q.key, CP_UTF8).c_str(),
        Widened(q.defaultText, CP_UTF8).c_str(), buffer.data(), static_cast<DWORD>(q.size),
        Widened(file, CP_ACP).c_str());
    if (q.size > 0) answer.text = Utf8Of(buffer.data(), wcsnlen(buffer.data(), q.size));
    for (std::size_t i = q.size; i < buffer.size(); ++i) {
        if (buffer[i] != kWideGuard) answer.guardKept = false;
    }
    return answer;
}

// UTF-16 units of valid UTF-8.
DWORD UnitsOf(const std::string& text) {
    DWORD units = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing, and a lead byte from F0 on stands for a
        // surrogate pair. The seven bytes \xe6\x97\xa5\xf0\x9f\x98\x80 thus make 1 + 2 = 3 units.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Shares the folder and Write with the narrow fixture, but asks the W functions and a reader made
// by FromBytesKeepingUnicode.
class SettingsReaderWideDiff : public SettingsReaderDiff {
protected:
    void ExpectSameWideString(const std::string& file, const SettingsReader& reader,
                              const Question& q) {
        SCOPED_TRACE(Describe(q));
        const WideAnswer system = AskSystemWide(file, q);
        const std::string ours = reader.GetString(q.section, q.key, q.defaultText, q.size);
        EXPECT_TRUE(system.guardKept);
        EXPECT_EQ(ours, system.text);
        // The byte count of the reader's UTF-8 says nothing about the system's length, so it is
        // counted over into units first.
        EXPECT_EQ(UnitsOf(ours), system.length);
    }

    void ExpectSameWideAnswers(const FileCase& c) {
        SCOPED_TRACE(c.name);
        const std::string file = Write(c.bytes);
        if (file.empty()) return;
        const SettingsReader reader = SettingsReader::FromBytesKeepingUnicode(c.bytes);
        // The comparison rests on this: questions and answers are handled as UTF-8 below, which
        // would be wrong for a reader that answers in the code page.
        EXPECT_EQ(reader.Encoding(), TextEncoding::Utf8);
        const std::wstring path = Widened(file, CP_ACP);
        for (const std::string& section : c.sections) {
            for (const std::string& key : c.keys) {
                for (const char* defaultText : kDefaults) {
                    ExpectSameWideString(file, reader, {section, key, defaultText, 100});
                }
                // A default with a character of three UTF-8 bytes and one of four, as kDefaults is
                // all ASCII and would not show a default harmed on its way through.
                ExpectSameWideString(file, reader,
                                     {section, key, "\xe6\x97\xa5\xf0\x9f\x98\x80", 100});
                for (INT defaultValue : {5, -7}) {
                    SCOPED_TRACE("int [" + testing::PrintToString(section) + "] " +
                                 testing::PrintToString(key));
                    const UINT system = GetPrivateProfileIntW(
                        Widened(section, CP_UTF8).c_str(), Widened(key, CP_UTF8).c_str(),
                        defaultValue, path.c_str());
                    EXPECT_EQ(reader.GetInt(section, key, defaultValue), system);
                }
            }
        }
    }

    void ExpectSameWideCuts(const std::string& bytes, const std::string& section,
                            const std::string& key, const std::string& defaultText,
                            const std::vector<std::size_t>& sizes) {
        const std::string file = Write(bytes);
        if (file.empty()) return;
        const SettingsReader reader = SettingsReader::FromBytesKeepingUnicode(bytes);
        for (std::size_t size : sizes) {
            ExpectSameWideString(file, reader, {section, key, defaultText, size});
        }
    }
};

// Greek, Cyrillic and Japanese names do not fit into one ANSI code page together, so they come
// through only if nothing is narrowed on the way. Names with Cyrillic letters and with the umlaut
// are also asked in the other case.
TEST_F(SettingsReaderWideDiff, AnswersUtf16FilesAsTheWideForm) {
    const std::u16string text =
        u"[\u00dcbersetzer]\r\nName=Caf\u00e9 \u03a9 \u20ac \U0001F600\r\n"
        u"\u041a\u043b\u044e\u0447 = \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \r\n"
        u"Space=\u3000v\u3000\r\nQuoted=\"\u65e5\u672c\"\r\nNul=ab\u0000cd\r\n"
        u"Num=0x10\r\n[\u65e5\u672c\u8a9e]\r\n\u30c4\u30fc\u30eb=\u65e5\u672c\u8a9e\u30c4\u30fc\u30eb\r\n"
        u"n=-12\r\n"s;
    for (bool bigEndian : {false, true}) {
        ExpectSameWideAnswers(
            {bigEndian ? "UTF-16BE" : "UTF-16LE", Utf16(text, bigEndian),
             {"\xc3\x9c" "bersetzer", "\xc3\x9c" "BERSETZER", "\xc3\xbc" "bersetzer",
              "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", " \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\t",
              "Missing"},
             {"Name", "NAME", "\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87", "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
              "Space", "Quoted", "Nul", "Num", "\xe3\x83\x84\xe3\x83\xbc\xe3\x83\xab", "n",
              "Absent"}});
    }
}

// Sizes that would end inside a pair are left out: the system copies half
// of the character there, and the reader never does.
TEST_F(SettingsReaderWideDiff, CutsUtf16FilesToTheSameNumberOfUnits) {
    const std::string bytes =
        Utf16(u"[S]\r\nk=a\u00e9\u65e5\U0001F600z\r\nq=\"\u65e5\u672c\u8a9e\"\r\n"
              u"long=" + std::u16string(5000, u'\u65e5') + u"\r\n", false);
    // The value takes 1 + 1 + 1 + 2 + 1 = 6 units, so size 7 holds all of it. Size 5 has room for
    // four units and would split the pair; size 6 ends right behind it.
    ExpectSameWideCuts(bytes, "S", "k", "D", {0, 1, 2, 3, 4, 6, 7, 8, 9, 10});
    // Not 4, for the reason given for the narrow form: Wine cuts a quoted
    // text one short when the size is its length + 1.
    ExpectSameWideCuts(bytes, "S", "q", "D", {0, 1, 2, 3, 5, 6});
    // 5000 units, but 15000 bytes in UTF-8: a reader that measured its own bytes would cut this at
    // 5001, where it still fits.
    ExpectSameWideCuts(bytes, "S", "long", "D", {2, 4999, 5000, 5001, 6000});
    ExpectSameWideCuts(bytes, "S", "absent", "\xc3\xa9\xe6\x97\xa5x", {0, 1, 2, 3, 4, 5});
}

// Without a whole mark nothing is converted, so \xc3\xa9 must stay two bytes. In the second file
// the stray bytes come before the bracket, so that line is asked for as a key outside any section.
// The last file has a mark and no text.
TEST_F(SettingsReaderDiff, TakesOtherBytesAsTheyAre) {
    ExpectSameAnswers({"ANSI",
                       "[S]\r\nhigh=\x80\x81\x8d\x8f\x90\x9d\x9f\xa0\xff\r\n"
                       "utf8=\xc3\xa9\r\n",
                       {"S"},
                       {"high", "utf8"}});
    ExpectSameAnswers({"half a mark", "\xef\xbb[S]\r\nk=v\r\n", {"S", ""}, {"k", "\xef\xbb[S]"}});
    ExpectSameAnswers({"UTF-16 without a mark", "[\0S\0]\0\n\0k\0=\0v\0"s, {"S", ""}, {"k"}});
    ExpectSameAnswers({"a mark only", "\xff\xfe", {"S", ""}, {"k"}});
}

// A missing file reads as an empty one; a file that is there but cannot be
// opened leaves the default as it is, quotes and all: the reader without a file.
TEST_F(SettingsReaderDiff, AnswersWithoutAFileAsForOneThatCannotBeOpened) {
    const std::string bytes = "[S]\r\nk=\"v\"\r\n";
    const std::string present = Write(bytes);
    // The third question tells the two kinds of missing file apart by a single character: size 2
    // leaves room for one, which is a if the quotes are removed first and the opening quote if the
    // default is left as it is.
    const Question questions[] = {{"S", "k", "D", 100},
                                  {"S", "absent", "\"ab\"  ", 100},
                                  {"S", "absent", "\"ab\"", 2}};
    const SettingsReader noFile;
    const SettingsReader emptyFile = ReadBytes("");
    const SettingsReader thisFile = ReadBytes(bytes);
    struct Unreadable {
        std::string label;
        std::string path;
        // Refers to one of the three readers above, which have to outlive the array of cases.
        const SettingsReader& reader;
    };
    const Unreadable cases[] = {
        {"missing", folder_.Path() + "\\missing.ini", emptyFile},
        {"in a missing folder", folder_.Path() + "\\none\\a.ini", noFile},
        {"a folder", folder_.Path(), noFile},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.label);
        for (const Question& q : questions) ExpectSameString(c.path, c.reader, q);
        ExpectSameInt(c.path, c.reader, "S", "k", -7);
    }
    {
        SCOPED_TRACE("locked");
        // Shared with no one, so the system cannot open the file while this handle lives. This
        // block is the first to ask about the file; until now the system has had no occasion to
        // parse it and keep the result.
        const fw::KernelHandle lock = OpenFile(present, GENERIC_READ, 0, OPEN_EXISTING);
        ASSERT_TRUE(lock);
        for (const Question& q : questions) ExpectSameString(present, noFile, q);
        ExpectSameInt(present, noFile, "S", "k", -7);
    }
    {
        SCOPED_TRACE("open for reading elsewhere");
        // This open succeeds only because the lock above went away with its block. It shares
        // reading, so the system can open the file beside it and answers from its contents.
        const fw::KernelHandle reading =
            OpenFile(present, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
        ASSERT_TRUE(reading);
        for (const Question& q : questions) ExpectSameString(present, thisFile, q);
    }
}

}  // namespace
}  // namespace launcher
