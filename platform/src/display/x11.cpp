// The X11 backend: one X window the size of the screen, on the X server
// $DISPLAY names. Its thread alone talks to the X server: it waits in poll()
// on the connection and a wake-up descriptor; X input becomes InputEvents
// for the registered callback; the changed part of the screen, gathered
// into one box, is copied into the window's image under the screen's lock
// and sent with XPutImage. Nothing here calls program code.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <thread>

#include "display/display.h"
#include "display/keys.h"

namespace win16::display {
namespace {

// Copies the shared screen surface into an X window and turns X events into input. Start sets up
// the X objects and hands the connection to the thread in Run; Stop joins that thread before it
// frees anything. Callers reach the running thread through Present and WaitPresented, which touch
// the box and two counters under lock_. Run takes the box and the change count together, sends the
// pixels, then publishes that count, which WaitPresented waits for.
gdi::Box Union(const gdi::Box& a, const gdi::Box& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return gdi::Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

// Xlib is used by one thread at a time: by the caller in Start and Stop, by Run in between. lock_
// is not held while PutBox takes the screen's own lock, so the two do not nest here.
class X11Backend : public Backend {
 public:
  bool Start(std::string* error) override {
    screen_ = gdi::Screen();
    width_ = screen_->width, height_ = screen_->height;
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
      const char* name = getenv("DISPLAY");
      *error = std::string("no X server at DISPLAY=") + (name ? name : "");
      return false;
    }
    const int number = DefaultScreen(display_);
    Visual* visual = DefaultVisual(display_, number);
    // PutBox copies screen words unconverted, so the server's pixel layout must match 0x00RRGGBB
    // exactly.
    if (DefaultDepth(display_, number) != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 ||
        visual->blue_mask != 0x0000FF) {
      *error = "the X server has no 24-bit true-colour visual";
      XCloseDisplay(display_);
      display_ = nullptr;
      return false;
    }
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, number), 0, 0, unsigned(width_),
                                  unsigned(height_), 0, 0, 0);
    XStoreName(display_, window_, "Windows");
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width_;
    hints->min_height = hints->max_height = height_;
    XSetWMNormalHints(display_, window_, hints);
    XFree(hints);
    // With this protocol announced, a window manager's close request arrives as a client message,
    // which Handle drops, instead of the connection being cut.
    delete_atom_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &delete_atom_, 1);
    XSelectInput(display_, window_,
                 ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                     PointerMotionMask | StructureNotifyMask);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    buffer_.assign(size_t(width_) * size_t(height_), 0);
    image_ = XCreateImage(display_, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(buffer_.data()),
                          unsigned(width_), unsigned(height_), 32, width_ * 4);
    image_->byte_order = LSBFirst;  // the buffer holds 0x00RRGGBB words of this host
    XMapWindow(display_, window_);
    XEvent event;
    // Pixels sent to an unmapped window are lost, so the thread starts only after the map is
    // reported. Events outside the mask stay queued for Run.
    do XWindowEvent(display_, window_, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The whole screen counts as one change not yet presented, so the first pass of Run paints it
    // without a wake-up.
    dirty_ = gdi::Box{0, 0, width_, height_};
    changed_ = 1;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  // Only the first change after a presentation wakes the thread; later ones
  // join the box it will take.
  void Present(const gdi::Box& box) override {
    bool wake = false;
    {
      std::lock_guard<std::mutex> guard(lock_);
      wake = dirty_.Empty();
      dirty_ = Union(dirty_, box);
      // An empty box is counted too: the pass it wakes still raises presented_, so a waiter is
      // released.
      ++changed_;
    }
    if (wake) Wake();
  }

  void WaitPresented() override {
    std::unique_lock<std::mutex> guard(lock_);
    // The target is fixed on entry: with changed_ at 7 the wait ends once presented_ reaches 7,
    // even if other threads have raised changed_ to 9 by then.
    const unsigned long long target = changed_;
    presented_cv_.wait(guard, [&] { return presented_ >= target || stopping_; });
  }

  void Stop() override {
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
    presented_cv_.notify_all();
    if (image_) {
      image_->data = nullptr;  // the buffer is ours
      XDestroyImage(image_);
      image_ = nullptr;
    }
    if (display_) {
      XFreeGC(display_, gc_);
      XDestroyWindow(display_, window_);
      XCloseDisplay(display_);
      display_ = nullptr;
    }
    if (wake_fd_ >= 0) close(wake_fd_);
    wake_fd_ = -1;
  }

  unsigned long NativeWindow() const override { return window_; }

  ~X11Backend() override {
    if (display_) Stop();
  }

 private:
  void Wake() {
    uint64_t one = 1;
    if (wake_fd_ >= 0) (void)!write(wake_fd_, &one, sizeof one);
  }

  void Run() {
    pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    while (true) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        Handle(event);
      }
      gdi::Box box;
      unsigned long long seen = 0;
      {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopping_) return;
        box = dirty_;
        dirty_ = gdi::Box{};
        // Read under the same lock as the box, so the count covers just the changes merged into
        // it; later ones belong to the next pass.
        seen = changed_;
      }
      if (!box.Empty()) PutBox(box);
      {
        std::lock_guard<std::mutex> guard(lock_);
        presented_ = seen;
      }
      presented_cv_.notify_all();
      {
        std::lock_guard<std::mutex> guard(lock_);
        if (!dirty_.Empty() || stopping_) continue;
      }
      // XSync in PutBox may have moved events from the socket into Xlib's queue, where poll cannot
      // see them; sleeping now could leave them unhandled.
      if (XPending(display_)) continue;
      poll(fds, 2, -1);
      if (fds[1].revents & POLLIN) {
        uint64_t n;
        (void)!read(wake_fd_, &n, sizeof n);
      }
    }
  }

  void PutBox(const gdi::Box& box) {
    gdi::Box b = gdi::Intersect(box, gdi::Box{0, 0, width_, height_});
    if (b.Empty()) return;
    {
      std::lock_guard<std::mutex> guard(screen_->lock);
      for (int y = b.top; y < b.bottom; ++y)
        memcpy(&buffer_[size_t(y) * size_t(width_) + size_t(b.left)], screen_->Row(y) + b.left,
               size_t(b.right - b.left) * sizeof(uint32_t));
    }
    XPutImage(display_, window_, gc_, image_, b.left, b.top, b.left, b.top, unsigned(b.right - b.left),
              unsigned(b.bottom - b.top));
    // Waits until the server has processed the image, so presented_ does not run ahead of it.
    XSync(display_, False);
  }

  void Handle(XEvent& event) {
    InputEvent in;
    switch (event.type) {
      case Expose: {
        std::lock_guard<std::mutex> guard(lock_);
        // No wake-up is needed, since Run takes the box right after its event loop. changed_ stays
        // as it is because the screen's contents did not change.
        dirty_ = Union(dirty_, gdi::Box{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                        event.xexpose.y + event.xexpose.height});
        return;
      }
      case MotionNotify:
        in.kind = InputEvent::kMouseMove;
        in.x = event.xmotion.x, in.y = event.xmotion.y;
        Modifiers(event.xmotion.state, &in);
        break;
      case ButtonPress:
      case ButtonRelease: {
        const unsigned button = event.xbutton.button;
        in.x = event.xbutton.x, in.y = event.xbutton.y;
        Modifiers(event.xbutton.state, &in);
        // X reports a wheel notch as a press and release of button 4 or 5; the press alone becomes
        // an event, +120 for 4 and -120 for 5.
        if (button == 4 || button == 5) {
          if (event.type == ButtonRelease) return;
          in.kind = InputEvent::kWheel;
          in.wheel = button == 4 ? 120 : -120;
        } else if (button >= 1 && button <= 3) {
          in.kind = event.type == ButtonPress ? InputEvent::kButtonDown : InputEvent::kButtonUp;
          in.button = int(button);
        } else {
          return;
        }
        break;
      }
      case KeyPress:
      case KeyRelease: {
        char text[8] = {};
        KeySym shifted = 0;
        int n = XLookupString(&event.xkey, text, sizeof text, &shifted, nullptr);
        in.kind = event.type == KeyPress ? InputEvent::kKeyDown : InputEvent::kKeyUp;
        // The unshifted symbol comes first, so a key keeps one code whether or not Shift is down;
        // the shifted one serves only when the first has no code.
        in.vk = VirtualKeyOf(XLookupKeysym(&event.xkey, 0));
        if (!in.vk) in.vk = VirtualKeyOf(shifted);
        in.ch = n == 1 && event.type == KeyPress ? BYTE(text[0]) : 0;
        in.scan = WORD(event.xkey.keycode);
        in.x = event.xkey.x, in.y = event.xkey.y;
        Modifiers(event.xkey.state, &in);
        if (!in.vk && !in.ch) return;
        break;
      }
      default:
        return;  // the window's own close box is left to the programs' own ways out
    }
    // Called without lock_, so the callback may call Present. It must not call WaitPresented,
    // which would wait for this very thread.
    DeliverInput(in);
  }

  // X gives the state from just before the event, so the press of Shift itself arrives with shift
  // still false.
  static void Modifiers(unsigned state, InputEvent* in) {
    in->shift = state & ShiftMask;
    in->control = state & ControlMask;
    in->alt = state & Mod1Mask;
  }

  std::shared_ptr<gdi::Surface> screen_;
  int width_ = 0, height_ = 0;
  Display* display_ = nullptr;
  Window window_ = 0;
  GC gc_ = nullptr;
  Atom delete_atom_ = 0;
  XImage* image_ = nullptr;
  std::vector<uint32_t> buffer_;
  int wake_fd_ = -1;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable presented_cv_;
  gdi::Box dirty_;
  unsigned long long changed_ = 0, presented_ = 0;
  bool stopping_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeX11Backend() { return std::make_unique<X11Backend>(); }

}  // namespace win16::display
