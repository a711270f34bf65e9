// A small harness for test macros that drive the library as a user does: the
// library is built by ACLiC and loaded into ROOT in batch mode, then the macro
// (interpreted) writes its own ROOT files and calls the procedures.
#ifndef DRAWLIST_TEST_HARNESS_H
#define DRAWLIST_TEST_HARNESS_H

#include "../../macros/DrawList.h"

#include "TROOT.h"
#include "TSystem.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace dltest {

inline int &Failures()
{
   static int n = 0;
   return n;
}
inline int &Checks()
{
   static int n = 0;
   return n;
}

inline void Report(bool ok, const char *file, int line, const std::string &what)
{
   ++Checks();
   if (!ok) {
      ++Failures();
      std::cerr << file << ":" << line << ": FAILED: " << what << std::endl;
   }
}

inline std::string Quote(const std::string &s)
{
   return "\"" + s + "\"";
}

/// Reads a whole text file; empty when it does not exist.
inline std::string ReadFile(const std::string &path)
{
   std::ifstream in(path, std::ios::binary);
   std::stringstream ss;
   ss << in.rdbuf();
   return ss.str();
}

inline bool FileExists(const std::string &path)
{
   return !gSystem->AccessPathName(path.c_str());
}

/// The names in a folder, without "." and ".."; empty when it cannot be read.
inline std::set<std::string> Listing(const std::string &folder)
{
   std::set<std::string> names;
   if (void *dir = gSystem->OpenDirectory(folder.c_str())) {
      while (const char *e = gSystem->GetDirEntry(dir))
         if (std::string(e) != "." && std::string(e) != "..")
            names.insert(e);
      gSystem->FreeDirectory(dir);
   }
   return names;
}

/// Runs `f` with standard output and standard error sent to one file and
/// returns what they received, in order (ROOT's Info, Warning and Error
/// messages included).
inline std::string Capture(const std::function<void()> &f)
{
   static int serial = 0;
   std::string path = Form("capture_%d.txt", ++serial);
   std::cout.flush();
   std::cerr.flush();
   fflush(stdout);
   fflush(stderr);
   // Append mode: standard output and standard error share one file offset,
   // so their lines stay in the order they were written.
   gSystem->Unlink(path.c_str());
   gSystem->RedirectOutput(path.c_str(), "a");
   f();
   std::cout.flush();
   std::cerr.flush();
   fflush(stdout);
   fflush(stderr);
   gSystem->RedirectOutput(nullptr);
   std::string text = ReadFile(path);
   gSystem->Unlink(path.c_str());
   return text;
}

/// Splits a text into its lines, without their end-of-line characters.
inline std::vector<std::string> Lines(const std::string &text)
{
   std::vector<std::string> lines;
   std::stringstream ss(text);
   std::string line;
   while (std::getline(ss, line))
      lines.push_back(line);
   return lines;
}

inline bool Contains(const std::string &text, const std::string &part)
{
   return text.find(part) != std::string::npos;
}

/// The lines of a console that are ROOT's messages of a level from `Error`
/// up ("Error in <where>: ...", "SysError", "Break", "Fatal", and the same
/// without a place, "Error: ..."), or the interpreter's compile errors
/// ("...: error: ..."); empty when there is none. Every check that a console
/// holds no error goes through here, so that none looks for a form ROOT never
/// prints.
inline std::string RootErrors(const std::string &text)
{
   std::string found;
   std::stringstream ss(text);
   std::string line;
   while (std::getline(ss, line)) {
      bool error = line.find(": error: ") != std::string::npos || line.rfind("error: ", 0) == 0;
      for (const std::string level : {"Error", "SysError", "Break", "Fatal"})
         if (line.rfind(level + " in <", 0) == 0 || line.rfind(level + ": ", 0) == 0)
            error = true;
      if (error)
         found += line + "\n";
   }
   return found;
}

/// `text` with every occurrence of `from` replaced by `to`, left to right.
inline std::string Replace(std::string text, const std::string &from, const std::string &to)
{
   for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
   return text;
}

/// Prints the closing line of one test macro and leaves ROOT with its status.
/// The runner (tests/run_macro_test.sh) passes a test only on this line with
/// at least one check and none failed: a macro that returns before it, or
/// that ran no check, fails.
inline void Finish(const char *name)
{
   std::cout << name << ": " << Checks() << " checks, " << Failures() << " failed" << std::endl;
   gSystem->Exit(Failures() == 0 && Checks() > 0 ? 0 : 1);
}

/// The status a skipped test leaves with, CTest's SKIP_RETURN_CODE.
constexpr int kSkipStatus = 77;

/// Ends a test that cannot run here (`why` says what is missing) as skipped,
/// unless a check failed before, which fails it.
inline void Skip(const char *name, const std::string &why)
{
   if (Failures() > 0)
      return Finish(name);
   std::cout << name << ": skipped: " << why << std::endl;
   gSystem->Exit(kSkipStatus);
}

} // namespace dltest

#define EXPECT_TRUE(cond) dltest::Report(bool(cond), __FILE__, __LINE__, #cond)
#define EXPECT_EQ(a, b)                                                                                 \
   do {                                                                                                 \
      auto va_ = (a);                                                                                   \
      auto vb_ = (b);                                                                                   \
      std::stringstream m_;                                                                             \
      m_ << #a << " == " << #b << "  [" << va_ << " vs " << vb_ << "]";                                \
      dltest::Report(va_ == vb_, __FILE__, __LINE__, m_.str());                                         \
   } while (0)
/// Exact comparison of texts (console lines, records), shown whole when they differ.
#define EXPECT_TEXT(a, b)                                                                               \
   do {                                                                                                 \
      std::string va_ = (a);                                                                            \
      std::string vb_ = (b);                                                                            \
      dltest::Report(va_ == vb_, __FILE__, __LINE__,                                                    \
                     std::string(#a) + " == " + #b + "\n--- got:\n" + va_ + "\n--- expected:\n" + vb_); \
   } while (0)

#include "CanvasContents.h"

#endif
