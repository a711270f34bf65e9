#include "../inc/PageAssets.h"
#include "../inc/PageEngineName.h"

#include "TError.h"
#include "TSystem.h"

#include <fstream>
#include <iterator>
#include <map>

namespace DrawListLib {

TString PageAssetFolder()
{
   // This file is publishing/src/PageAssets.cxx of the source tree, as ACLiC
   // compiles it from there.
   return TString(gSystem->DirName(__FILE__)) + "/../assets";
}

const std::string &PageAsset(const char *name)
{
   // Publishing runs on the thread of the ROOT prompt only.
   static std::map<std::string, std::string> read;
   auto found = read.find(name);
   if (found != read.end())
      return found->second;
   const TString path = PageAssetFolder() + "/" + name;
   std::ifstream in(path.Data(), std::ios::binary);
   std::string text;
   if (in.is_open())
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   if (!in.is_open() || in.bad()) {
      text.clear();
      Error(kPageEngine, "cannot read %s: the pages are written without it", path.Data());
   }
   return read.emplace(name, std::move(text)).first->second;
}

} // namespace DrawListLib
