#include "../inc/TQtPublishExtras.h"

namespace QtRootGui {

namespace {
// Publishing runs on the thread of the ROOT prompt only.
TQtPublishExtras *gInstalled = nullptr;
} // namespace

TQtPublishExtras *CurrentPublishExtras()
{
   return gInstalled;
}

TQtPublishExtrasScope::TQtPublishExtrasScope(TQtPublishExtras *extras) : fPrevious(gInstalled)
{
   gInstalled = extras;
}

TQtPublishExtrasScope::~TQtPublishExtrasScope()
{
   gInstalled = fPrevious;
}

} // namespace QtRootGui
