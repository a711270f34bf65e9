// A Ctrl-C that waits for a safe place. At ROOT's prompt the interactive
// handler of an interrupt long-jumps to the prompt from wherever the session
// is, past every destructor: locks stay held, temporaries stay, canvases stay
// resized, globals point into frames that are gone. While a deferral lives,
// ROOT's handlers of the interrupt are delayed (ROOT's own TSignalHandler
// delay) and the interrupt is only noted; the code it protects asks
// Interrupted() where it can abandon its work cleanly. When the outermost
// deferral ends, a noted interrupt is handed to ROOT's handlers, which then
// do what they would have done (at the prompt: " *** Break *** keyboard
// interrupt" and back to it), or, where ROOT has none (a Python session),
// raised again for whoever handled it before.
#ifndef DRAWLIST_INTERRUPTDEFERRAL_H
#define DRAWLIST_INTERRUPTDEFERRAL_H

namespace DrawListLib {

class TInterruptDeferral {
public:
   TInterruptDeferral();
   /// Hands a noted interrupt on when it is the outermost: may not return
   /// (ROOT's handler long-jumps to the prompt), so nothing may follow it in
   /// its scope that needs running.
   ~TInterruptDeferral();
   TInterruptDeferral(const TInterruptDeferral &) = delete;
   TInterruptDeferral &operator=(const TInterruptDeferral &) = delete;

   /// True once a Ctrl-C came while a deferral lives.
   static bool Interrupted();
};

} // namespace DrawListLib

#endif
