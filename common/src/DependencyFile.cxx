#include "../inc/DependencyFile.h"
#include "../inc/FileWriter.h"

#include "TError.h"
#include "TSystem.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace DrawListLib {

namespace {

/// The words of one line of a dependency file; a space after a backslash
/// belongs to the word (rmkdepend's escape, undone here).
std::vector<std::string> Words(const std::string &line)
{
   std::vector<std::string> words;
   std::string word;
   for (size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == ' ' || line[i + 1] == '\t')) {
         word += line[++i];
      } else if (c == ' ' || c == '\t') {
         if (!word.empty())
            words.push_back(word);
         word.clear();
      } else {
         word += c;
      }
   }
   if (!word.empty())
      words.push_back(word);
   return words;
}

std::string Escaped(const std::string &name)
{
   std::string out;
   for (char c : name) {
      if (c == ' ' || c == '\t')
         out += '\\';
      out += c;
   }
   return out;
}

/// The canonical absolute name of an existing file or folder; empty when there is none.
std::string RealName(const std::string &path)
{
   char *real = realpath(path.c_str(), nullptr);
   if (!real)
      return std::string();
   std::string name = real;
   free(real);
   return name;
}

} // namespace

EDependencyFix MakeDependenciesAbsolute(const TString &depFile, const TString &folder, const TString &tree)
{
   std::ifstream in(depFile.Data());
   if (!in)
      return EDependencyFix::kUntouched;
   const std::string treeName = RealName(tree.Data());
   std::string out, line;
   bool relative = false, foreign = treeName.empty();
   while (std::getline(in, line)) {
      std::vector<std::string> words = Words(line);
      // A rule "target: dependency ..."; comments and the version line stay.
      if (line.empty() || line[0] == '#' || words.empty() || words[0].back() != ':') {
         out += line + "\n";
         continue;
      }
      std::string rule = Escaped(words[0]);
      for (size_t i = 1; i < words.size(); ++i) {
         std::string name = words[i];
         if (name[0] != '/') {
            relative = true;
            name = RealName(std::string(folder.Data()) + "/" + name);
            if (name.compare(0, treeName.size() + 1, treeName + "/") != 0)
               foreign = true;
         }
         rule += " " + Escaped(name);
      }
      out += rule + "\n";
   }
   if (in.bad() || !relative)
      return EDependencyFix::kUntouched;
   if (foreign) {
      if (gSystem->Unlink(depFile) == 0)
         return EDependencyFix::kRemoved;
      ::Error("MakeDependenciesAbsolute", "cannot remove %s, written from another folder", depFile.Data());
      return EDependencyFix::kFailed;
   }
   return WriteFileReplacing(depFile, out, "MakeDependenciesAbsolute") ? EDependencyFix::kRewritten
                                                                        : EDependencyFix::kFailed;
}

void MakeLoadedDependenciesAbsolute(const void *symbol, const char *source)
{
   // `source` is compiled by its absolute name, <tree>/<part>/src/ in the tree.
   const TString here = source;
   Dl_info info;
   if (!gSystem->IsAbsoluteFileName(here) || !dladdr(symbol, &info) || !info.dli_fname)
      return;
   const TString library = info.dli_fname;
   const TString soExt = TString(".") + gSystem->GetSoExt();
   if (!library.EndsWith(soExt))
      return;
   const TString depFile = library(0, library.Length() - soExt.Length()) + ".d";
   const TString tree = gSystem->GetDirName(gSystem->GetDirName(gSystem->GetDirName(here)));
   MakeDependenciesAbsolute(depFile, gSystem->WorkingDirectory(), tree);
}

namespace {

/// Runs as the library loads: right after ACLiC built it, or wrote its
/// dependency file anew, in this session's working folder.
struct TDependencyFileAtLoad {
   TDependencyFileAtLoad()
   {
      MakeLoadedDependenciesAbsolute(reinterpret_cast<void *>(&MakeDependenciesAbsolute), __FILE__);
   }
} gDependencyFileAtLoad;

} // namespace

} // namespace DrawListLib
