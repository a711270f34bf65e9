#include "../inc/PageIndex.h"
#include "../inc/PageEngineName.h"

#include "../inc/CanvasPage.h"
#include "../../common/inc/FileWriter.h"
#include "../../common/inc/FolderLock.h"
#include "../../common/inc/HtmlText.h"
#include "../inc/PageAssets.h"

#include "TSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace DrawListLib {

namespace {

/// The start of the page up to the end of its canvas picture's address,
/// read in pieces until that is found (a long canvas name, escaped, may fill
/// any length before it), each piece searched once. Empty for a file that
/// does not begin as a canvas page: of such a file only its first bytes are
/// read, however large it is.
std::string ReadHead(const std::string &path)
{
   std::ifstream in(path, std::ios::binary);
   const std::string start = CanvasPageStart();
   std::string head(start.size(), '\0');
   if (!in.read(&head[0], head.size()) || head != start)
      return "";
   const std::string sectionTag = "<section id=\"canvas\"", srcKey = " src=\"";
   size_t section = std::string::npos, src = std::string::npos, searched = 0;
   std::vector<char> piece(64 * 1024);
   while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
      head.append(piece.data(), size_t(in.gcount()));
      // Each search starts where the last one could not have found its text.
      if (section == std::string::npos) {
         section = head.find(sectionTag, searched > sectionTag.size() ? searched - sectionTag.size() : 0);
         if (section != std::string::npos)
            searched = section;
      }
      if (section != std::string::npos && src == std::string::npos) {
         src = head.find(srcKey, std::max(section, searched > srcKey.size() ? searched - srcKey.size() : 0));
         if (src != std::string::npos)
            searched = src + srcKey.size();
      }
      if (src != std::string::npos && head.find('"', std::max(searched, src + srcKey.size())) != std::string::npos)
         break;
      searched = head.size();
   }
   return head;
}

/// The value of the first attribute `attr="..."` after `from`, or npos.
bool AttributeValue(const std::string &text, const std::string &attr, size_t from, std::string &value)
{
   const std::string key = attr + "=\"";
   size_t b = text.find(key, from);
   if (b == std::string::npos)
      return false;
   b += key.size();
   size_t e = text.find('"', b);
   if (e == std::string::npos)
      return false;
   value = text.substr(b, e - b);
   return true;
}

/// Plain text of an attribute value as the page escaped it.
TString Unescape(const std::string &s)
{
   static const std::pair<const char *, char> refs[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&#x27;", '\''}};
   std::string out;
   for (size_t i = 0; i < s.size();) {
      bool replaced = false;
      if (s[i] == '&')
         for (auto &r : refs)
            if (s.compare(i, strlen(r.first), r.first) == 0) {
               out += r.second;
               i += strlen(r.first);
               replaced = true;
               break;
            }
      if (!replaced)
         out += s[i++];
   }
   return out.c_str();
}

} // namespace

std::vector<TIndexEntry> FindPublishedPages(const TString &folder)
{
   std::vector<TIndexEntry> entries;
   std::error_code ec;
   for (const auto &file : std::filesystem::directory_iterator(folder.Data(), ec)) {
      const std::string name = file.path().filename().string();
      // Pages only: a link is not followed, a temporary ends in its own suffix.
      if (name == "index.html" || name.size() < 6 || name.compare(name.size() - 5, 5, ".html") != 0 ||
          !file.is_regular_file(ec) || file.is_symlink(ec))
         continue;
      const std::string head = ReadHead(file.path().string());
      const size_t section = head.find("<section id=\"canvas\"");
      std::string canvas, picture;
      if (section == std::string::npos || !AttributeValue(head, "data-canvas", section, canvas) ||
          !AttributeValue(head, "src", section, picture))
         continue;
      // The badge and its kin belong to the section's own tag, nowhere later.
      const std::string tag = head.substr(section, head.find('>', section) - section);
      std::string badge, weight, summary;
      AttributeValue(tag, " data-badge", 0, badge);
      AttributeValue(tag, " data-weight", 0, weight);
      AttributeValue(tag, " data-summary", 0, summary);
      TIndexEntry entry;
      entry.page = name.c_str();
      entry.canvasName = Unescape(canvas);
      entry.picture = UrlUnescape(Unescape(picture).Data()).c_str();
      entry.badge = Unescape(badge);
      entry.weight = std::atoi(weight.c_str());
      entry.summary = UrlUnescape(Unescape(summary).Data()).c_str();
      entry.mtimeNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         file.last_write_time(ec).time_since_epoch())
                         .count();
      entries.push_back(entry);
   }
   std::sort(entries.begin(), entries.end(), [](const TIndexEntry &a, const TIndexEntry &b) {
      return a.mtimeNs != b.mtimeNs ? a.mtimeNs > b.mtimeNs : a.page < b.page;
   });
   return entries;
}

std::string MakeIndexPage(const std::vector<TIndexEntry> &entries)
{
   std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<title>Published canvases</title>\n<style>\n";
   html += PageAsset("index.css");
   html += "</style>\n</head>\n<body>\n<h1>Published canvases</h1>\n";
   std::vector<TString> summaries;
   bool weighted = false;
   for (const TIndexEntry &e : entries) {
      if (e.summary.Length() && std::find(summaries.begin(), summaries.end(), e.summary) == summaries.end())
         summaries.push_back(e.summary);
      weighted = weighted || e.weight > 0;
   }
   for (const TString &s : summaries)
      html += std::string("<p class=\"summaries\"><a href=\"") + HtmlEscape(UrlEscapePath(s)).Data() +
              "\">Summary of every comparison</a></p>\n";
   // A checkbox and CSS order: pages with weight come first, also with scripts off.
   if (weighted)
      html += "<input type=\"checkbox\" id=\"flagged-first\"><label class=\"first\" for=\"flagged-first\"> "
              "pages with differences first</label>\n";
   html += entries.empty() ? "<p>No canvas has been published here.</p>\n" : "<ol>\n";
   for (const TIndexEntry &e : entries) {
      const TString name = HtmlEscape(e.canvasName);
      html += e.weight > 0 ? "<li class=\"flagged\"" : "<li";
      if (e.badge.Length())
         html += TString::Format(" data-badge=\"%s\" data-weight=\"%d\"", HtmlEscape(e.badge).Data(), e.weight).Data();
      html += "><a href=\"";
      html += HtmlEscape(UrlEscapePath(e.page)).Data();
      html += "\"><img src=\"";
      html += HtmlEscape(UrlEscapePath(e.picture)).Data();
      html += "\" width=\"300\" height=\"200\" loading=\"lazy\" alt=\"canvas ";
      html += name.Data();
      html += "\">";
      html += name.Data();
      if (e.badge.Length())
         html += std::string(" <span class=\"badge\">") + HtmlEscape(e.badge).Data() + "</span>";
      html += "</a></li>\n";
   }
   if (!entries.empty())
      html += "</ol>\n";
   html += "</body>\n</html>\n";
   return html;
}

bool UpdatePageIndex(const TString &folder)
{
   TString base = folder;
   if (!base.EndsWith("/"))
      base += "/";
   // Rebuilt from what the folder holds while no other session rebuilds it.
   TFolderLock lock(base, TFolderLock::FileName(), kPageEngine);
   if (!lock.IsLocked())
      return false;
   const TString index = base + "index.html";
   RemoveLeftTemporaries(index);
   return WriteFileReplacing(index, MakeIndexPage(FindPublishedPages(base)), kPageEngine);
}

} // namespace DrawListLib
