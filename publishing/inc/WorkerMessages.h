// ROOT's messages of worker processes, relayed to the session: a worker sends
// each message, tagged with the task it was working on, through its pipe;
// the session sorts them by task and gives them again, so that the user sees
// what serial work would have shown, in its order.
#ifndef DRAWLIST_WORKERMESSAGES_H
#define DRAWLIST_WORKERMESSAGES_H

#include <string>
#include <vector>

namespace DrawListLib {

struct TWorkerMessage {
   int level;
   std::string location, text;
   bool operator==(const TWorkerMessage &o) const
   {
      return level == o.level && location == o.location && text == o.text;
   }
};

/// In a worker: ROOT's messages go from now on into `pipeFd`, tagged with
/// the task set last by RelayTask.
void RelayMessagesTo(int pipeFd);
void RelayTask(int task);

/// The messages the pipes' bytes `streams` hold, per task (of `tasks`), in the
/// order each worker gave them; a cut message at a stream's end is dropped.
std::vector<std::vector<TWorkerMessage>> MessagesByTask(const std::vector<std::string> &streams, size_t tasks);

/// Gives `m` in the session through ROOT's error handler; a worker's fatal
/// message is given as an Error, as the session goes on.
void ReplayMessage(const TWorkerMessage &m);

} // namespace DrawListLib

#endif
