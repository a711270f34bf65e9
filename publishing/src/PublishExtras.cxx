#include "../inc/PublishExtras.h"

namespace DrawListLib {

namespace {
// Publishing runs on the thread of the ROOT prompt only.
TPublishExtras *gInstalled = nullptr;
} // namespace

TPublishExtras *CurrentPublishExtras()
{
   return gInstalled;
}

TPublishExtrasScope::TPublishExtrasScope(TPublishExtras *extras) : fPrevious(gInstalled)
{
   gInstalled = extras;
}

TPublishExtrasScope::~TPublishExtrasScope()
{
   gInstalled = fPrevious;
}

} // namespace DrawListLib
