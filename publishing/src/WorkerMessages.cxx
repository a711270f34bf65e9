/*
 * Brings ROOT messages from worker processes back to the session. After RelayMessagesTo, a
 * process's messages go down its pipe as binary records stamped with the task last given to
 * RelayTask. MessagesByTask sorts the collected streams by task, and ReplayMessage hands one
 * message to the error handler of the calling process.
 */
#include "../inc/WorkerMessages.h"

#include "../../common/inc/FileWriter.h"

#include "TError.h"

#include <cstdarg>
#include <cstring>

namespace DrawListLib {

namespace {

/// In a worker: the pipe its ROOT messages go to, and the task it works on.
int gMessagePipe = -1;
int gCurrentTask = -1;

void SendMessage(int level, Bool_t, const char *location, const char *msg)
{
   const std::string loc = location ? location : "", text = msg ? msg : "";
   std::string record(4 * sizeof(int), '\0');
   const int header[4] = {gCurrentTask, level, int(loc.size()), int(text.size())};
   std::memcpy(&record[0], header, sizeof(header));
   record += loc;
   record += text;
   WriteAll(gMessagePipe, record.data(), record.size());
}

void Replay(int level, const char *location, const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   ErrorHandler(level, location, fmt, ap);
   va_end(ap);
}

} // namespace

void RelayMessagesTo(int pipeFd)
{
   gMessagePipe = pipeFd;
   SetErrorHandler(SendMessage);
}

void RelayTask(int task)
{
   gCurrentTask = task;
}

std::vector<std::vector<TWorkerMessage>> MessagesByTask(const std::vector<std::string> &streams, size_t tasks)
{
   std::vector<std::vector<TWorkerMessage>> byTask(tasks);
   for (const std::string &s : streams) {
      size_t at = 0;
      while (at + 4 * sizeof(int) <= s.size()) {
         int header[4];
         std::memcpy(header, s.data() + at, sizeof(header));
         at += sizeof(header);
         // A record cut short, as by a killed worker, ends its stream; those before it are kept.
         if (header[2] < 0 || header[3] < 0 || at + size_t(header[2]) + size_t(header[3]) > s.size())
            break;
         TWorkerMessage m{header[1], s.substr(at, size_t(header[2])),
                          s.substr(at + size_t(header[2]), size_t(header[3]))};
         at += size_t(header[2]) + size_t(header[3]);
         // Messages sent before the first RelayTask carry task -1 and are dropped here.
         if (header[0] >= 0 && size_t(header[0]) < tasks)
            byTask[size_t(header[0])].push_back(m);
      }
   }
   return byTask;
}

void ReplayMessage(const TWorkerMessage &m)
{
   // Capped at kError because ROOT's default handler aborts on a fatal level; "%s" keeps a % in
   // the text from being read as a format.
   Replay(m.level > kError ? kError : m.level, m.location.c_str(), "%s", m.text.c_str());
}

} // namespace DrawListLib
