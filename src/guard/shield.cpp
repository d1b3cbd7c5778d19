// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard/shield.h"

#include <xcb/randr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "guard/owned_reply.h"
#include "guard/say.h"

namespace sg::guard {

namespace {

constexpr const char* inputName = "stillgate-guard";
constexpr const char* coverName = "stillgate-guard cover";
constexpr const char* gapName = "stillgate-guard gap";

// How long the lock screen has to cover every monitor before the guard
// covers what it leaves bare: stillgate maps its windows right after the
// grabs, puts them right as soon as it hears that another client moved
// them, and a slide brings the lock window in over the desktop.
constexpr auto gapDelay = std::chrono::milliseconds(30);

// While something of ours is up we hear of every window the root holds, and
// of the grabs another party breaks (FocusOut with mode Ungrab on the root).
constexpr std::uint32_t watching =
    XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
// With nothing of ours up, the root's own changes are enough; its size is still followed, so the
// input window fits at the next lock.
constexpr std::uint32_t resting = XCB_EVENT_MASK_STRUCTURE_NOTIFY;

bool samePlace(const xcb_rectangle_t& a, const xcb_rectangle_t& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

Shield::Shield(Send send) : send_(std::move(send)) {}

// Closing the connection also makes the server end our grabs and destroy our windows.
Shield::~Shield() {
  if (c_) xcb_disconnect(c_);
}

bool Shield::open() {
  int number = 0;
  c_ = xcb_connect(nullptr, &number);
  if (xcb_connection_has_error(c_)) return false;
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(c_));
  for (; roots.rem && number > 0; --number) xcb_screen_next(&roots);
  screen_ = roots.data;
  if (!screen_) return false;

  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c_, &xcb_randr_id);
  if (randr && randr->present) {
    Owned<xcb_randr_query_version_reply_t> version{
        xcb_randr_query_version_reply(c_, xcb_randr_query_version(c_, 1, 5), nullptr)};
    if (version && (version->major_version > 1 || version->minor_version >= 5)) {
      randrEvents_ = randr->first_event;
      xcb_randr_select_input(c_, screen_->root,
                             XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                                 XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE);
    }
  }
  xcb_change_window_attributes(c_, screen_->root, XCB_CW_EVENT_MASK, &resting);
  lockWindows_.open(c_, screen_->root);
  devices_.open(c_, screen_->root);
  input_.place = {0, 0, screen_->width_in_pixels, screen_->height_in_pixels};
  input_.role = Role::input;
  make(input_);
  xcb_flush(c_);
  return !xcb_connection_has_error(c_);
}

// Events read in while a reply was awaited wait in xcb's own queue, so this descriptor can stay
// quiet although dispatch() has work.
int Shield::fd() const { return xcb_get_file_descriptor(c_); }

bool Shield::connected() const { return c_ && !xcb_connection_has_error(c_); }

// The server handles a client's requests in order, so a reply to this cheap one shows that all the
// earlier ones have been processed.
bool Shield::alive() {
  Owned<xcb_get_input_focus_reply_t> reply{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
  return reply && connected();
}

void Shield::make(Window& window) {
  window.id = xcb_generate_id(c_);
  const std::uint32_t override = 1;
  if (window.role == Role::input) {
    // It hears of itself also between locks, when the root tells us little.
    const std::uint32_t values[] = {override, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c_, 0, window.id, screen_->root, window.place.x, window.place.y, window.place.width,
                      window.place.height, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  } else {
    // The server fills a mapped cover with black before anyone paints.
    const std::uint32_t values[] = {screen_->black_pixel, override, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window.id, screen_->root, window.place.x, window.place.y,
                      window.place.width, window.place.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values);
  }
  const std::string name = window.role == Role::input   ? inputName
                           : window.role == Role::cover ? coverName
                                                        : gapName;
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window.id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      std::uint32_t(name.size()), name.data());
  if (window.mapped) show(window);
  send_({.kind = Kind::window, .window = window.id});
}

void Shield::show(Window& window) {
  window.mapped = true;
  xcb_map_window(c_, window.id);
  raiseAll();
}

Shield::Window* Shield::find(xcb_window_t id) {
  if (id == input_.id) return &input_;
  for (std::vector<Window>* windows : {&covers_, &gaps_})
    for (Window& window : *windows)
      if (window.id == id) return &window;
  return nullptr;
}

void Shield::announceWindows() {
  send_({.kind = Kind::window, .window = input_.id});
  for (const std::vector<Window>* windows : {&covers_, &gaps_})
    for (const Window& window : *windows) send_({.kind = Kind::window, .window = window.id});
}

void Shield::nameLockWindow(xcb_window_t window) {
  lockWindows_.name(window);
  judgeDue_ = true;
}

void Shield::forgetLockWindow(xcb_window_t window) {
  lockWindows_.forget(window);
  judgeDue_ = true;
}

void Shield::forgetLockWindows() {
  lockWindows_.forgetAll();
  judgeDue_ = true;
}

void Shield::lock() {
  locked_ = true;
  xcb_change_window_attributes(c_, screen_->root, XCB_CW_EVENT_MASK, &watching);
  show(input_);
  // The grabs go out in the same write as the map and wait for nothing else.
  grab();
  report(true);
  devices_.hold();
  lockWindows_.putRight();
  gapsDue_ = Clock::now() + gapDelay;
  coveringTold_ = gapsTold_ = false;
  readMonitors();
  judge();
}

void Shield::unlock() {
  locked_ = keyboard_ = pointer_ = false;
  reported_ = -1;
  xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
  xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
  input_.mapped = false;
  xcb_unmap_window(c_, input_.id);
  devices_.release();
  destroyCovers(covers_);
  destroyCovers(gaps_);
  xcb_change_window_attributes(c_, screen_->root, XCB_CW_EVENT_MASK, &resting);
  // A round trip: the grabs are free once this returns, whatever other
  // clients send the server next.
  alive();
}

void Shield::retryGrabs() {
  grab();
  report(false);
  if (!devices_.holdsAll()) devices_.hold();
}

void Shield::reportLock() {
  report(true);
  if (coveringTold_) send_({.kind = Kind::covering});
}

// Grabbed on the root, which no client can unmap, destroy or reparent: a
// grab on a window of ours would end with that window.
void Shield::grab() {
  // Both requests go out before either reply is awaited, so two grabs cost one round trip. A
  // missing reply counts as refused.
  xcb_grab_keyboard_cookie_t keyboard{};
  xcb_grab_pointer_cookie_t pointer{};
  const bool wantKeyboard = !keyboard_, wantPointer = !pointer_;
  if (wantKeyboard)
    keyboard =
        xcb_grab_keyboard(c_, 0, screen_->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  if (wantPointer)
    pointer =
        xcb_grab_pointer(c_, 0, screen_->root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  if (wantKeyboard) {
    Owned<xcb_grab_keyboard_reply_t> reply{xcb_grab_keyboard_reply(c_, keyboard, nullptr)};
    keyboard_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  }
  if (wantPointer) {
    Owned<xcb_grab_pointer_reply_t> reply{xcb_grab_pointer_reply(c_, pointer, nullptr)};
    pointer_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  }
}

void Shield::report(bool always) {
  // Keyboard held and pointer refused gives 0 | 2 = 2; 0 means both are held.
  const int refused = (keyboard_ ? 0 : refusedKeyboard) | (pointer_ ? 0 : refusedPointer);
  if (!always && refused == reported_) return;
  reported_ = refused;
  if (refused)
    send_({.kind = Kind::refused, .detail = std::uint8_t(refused)});
  else
    send_({.kind = Kind::held});
}

void Shield::readMonitors() {
  // Without RandR 1.5, the whole screen: nothing that may come is left open.
  monitors_ = randrEvents_ ? guard::monitors(c_, screen_->root, input_.place) : Rectangles{input_.place};
}

int Shield::timeout() const {
  if (!locked_ || !gapsDue_) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*gapsDue_ - Clock::now()).count();
  return int(std::max<decltype(left)>(0, left));
}

void Shield::tick() {
  if (locked_ && gapsDue_ && Clock::now() >= *gapsDue_) judge();
}

void Shield::judge() {
  judgeDue_ = false;
  if (!locked_) return;
  // The covers of a crash lie over every monitor whole.
  const Rectangles bare =
      covers_.empty() ? guard::bare(c_, screen_->root, monitors_, lockWindows_.all()) : Rectangles{};
  // A gap that opens where none is covered is the lock screen's to close
  // first, as it comes up or as stillgate puts right what another client
  // did; a gap already covered follows at once.
  if (!bare.empty() && gaps_.empty()) {
    if (!gapsDue_) gapsDue_ = Clock::now() + gapDelay;
    if (Clock::now() < *gapsDue_) return;
  }
  gapsDue_.reset();
  coverGaps(bare);
  if (coveringTold_) return;
  coveringTold_ = true;
  send_({.kind = Kind::covering});
}

void Shield::coverGaps(const Rectangles& bare) {
  if (!bare.empty() && !gapsTold_) {
    gapsTold_ = true;
    const xcb_rectangle_t& first = bare.front();
    std::string line = "part of the monitors was not under the lock screen (" + std::to_string(first.width) +
                       "x" + std::to_string(first.height) + "+" + std::to_string(first.x) + "+" +
                       std::to_string(first.y);
    if (bare.size() > 1) line += " and " + std::to_string(bare.size() - 1) + " more";
    say(line + "); the guard covers it");
  }
  // Windows already up are moved, rather than made again, as a lock window
  // slides in.
  const std::uint32_t placeMask =
      XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
  for (std::size_t i = 0; i < bare.size(); ++i) {
    if (i == gaps_.size()) {
      gaps_.push_back({.place = bare[i], .role = Role::gap, .mapped = true});
      make(gaps_.back());
    } else if (!samePlace(gaps_[i].place, bare[i])) {
      gaps_[i].place = bare[i];
      const std::uint32_t place[] = {std::uint32_t(bare[i].x), std::uint32_t(bare[i].y), bare[i].width,
                                     bare[i].height};
      xcb_configure_window(c_, gaps_[i].id, placeMask, place);
    }
  }
  if (gaps_.size() > bare.size()) {
    std::vector<Window> gone(gaps_.begin() + std::ptrdiff_t(bare.size()), gaps_.end());
    gaps_.resize(bare.size());
    destroyCovers(gone);
  }
}

// Does nothing while covers are up. The root is watched from here as well, since covers have to be
// kept on top even if lock() has not run.
void Shield::cover() {
  if (!covers_.empty()) return;
  xcb_change_window_attributes(c_, screen_->root, XCB_CW_EVENT_MASK, &watching);
  makeCovers();
}

void Shield::makeCovers() {
  // The new covers are up before the old ones go.
  std::vector<Window> old = std::move(covers_);
  covers_.clear();
  readMonitors();
  for (const xcb_rectangle_t& place : monitors_) {
    covers_.push_back({.place = place, .mapped = true});
    make(covers_.back());
  }
  destroyCovers(old);
  xcb_flush(c_);
}

// Once a cover has left covers_, its DestroyNotify finds no window in find(), and handle() does
// not make it anew.
void Shield::destroyCovers(std::vector<Window>& covers) {
  for (const Window& cover : covers) xcb_destroy_window(c_, cover.id);
  covers.clear();
}

void Shield::uncover() {
  if (!failure_.empty()) return;
  destroyCovers(covers_);
  judge();
  xcb_flush(c_);
}

// Setting failure_ also stops uncover(), whether or not a font is found. The fonts are tried in
// turn; if neither opens, no graphics context is made, draw() does nothing and the covers stay
// plain black.
void Shield::showFailure(std::string line) {
  failure_ = std::move(line);
  failure_.resize(std::min<std::size_t>(failure_.size(), 255));  // what one request draws
  for (const char* name : {"-misc-fixed-bold-r-normal--18-*-*-*-*-*-iso8859-1", "fixed"}) {
    const xcb_font_t font = xcb_generate_id(c_);
    if (Owned<xcb_generic_error_t> error{
            xcb_request_check(c_, xcb_open_font_checked(c_, font, std::uint16_t(strlen(name)), name))})
      continue;
    Owned<xcb_query_font_reply_t> metrics{xcb_query_font_reply(c_, xcb_query_font(c_, font), nullptr)};
    charWidth_ = metrics ? metrics->max_bounds.character_width : 0;
    text_ = xcb_generate_id(c_);
    const std::uint32_t values[] = {screen_->white_pixel, screen_->black_pixel, font};
    xcb_create_gc(c_, text_, screen_->root, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, values);
    break;
  }
  for (const Window& cover : covers_) draw(cover);
  xcb_flush(c_);
}

void Shield::draw(const Window& cover) {
  if (failure_.empty() || text_ == XCB_NONE || cover.role != Role::cover) return;
  const int width = charWidth_ * int(failure_.size());
  const auto x = std::int16_t(std::max(0, (cover.place.width - width) / 2));
  const auto y = std::int16_t(cover.place.height / 2);
  xcb_image_text_8(c_, std::uint8_t(failure_.size()), cover.id, text_, x, y, failure_.data());
}

void Shield::raiseAll() {
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  for (const std::vector<Window>* windows : {&gaps_, &covers_})
    for (const Window& window : *windows)
      xcb_configure_window(c_, window.id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  if (input_.mapped) xcb_configure_window(c_, input_.id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

// Raises ours when another window stands above the lowest of them. Our own
// raise comes back as an event too, and finds nothing left to do.
void Shield::keepOnTop() {
  if (!input_.mapped && covers_.empty() && gaps_.empty()) return;
  Owned<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, screen_->root), nullptr)};
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  bool oursBelow = false;
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    const Window* window = find(children[i]);
    if (window && window->mapped) {
      oursBelow = true;
    } else if (!window && oursBelow) {
      raiseAll();
      return;
    }
  }
}

void Shield::rootResized(std::uint16_t width, std::uint16_t height) {
  if (input_.place.width == width && input_.place.height == height) return;
  input_.place = {0, 0, width, height};
  const std::uint32_t size[] = {width, height};
  xcb_configure_window(c_, input_.id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  if (!covers_.empty()) makeCovers();
  readMonitors();
  judgeDue_ = true;
}

void Shield::forward(Kind kind, const xcb_generic_event_t* event) {
  // Keys and buttons share one layout.
  const auto* input = reinterpret_cast<const xcb_key_press_event_t*>(event);
  // Drops keys and buttons that were still queued when unlock() ran.
  if (!locked_) return;
  send_({.kind = kind,
         .detail = input->detail,
         .state = input->state,
         .x = input->root_x,
         .y = input->root_y,
         .time = input->time});
}

void Shield::dispatch() {
  // Events that come while judging or looking at the stack wait in xcb's
  // queue, where poll() on the connection would not see them: they are
  // handled before returning. The stack is looked at once for all the
  // changes that have come, not once for each.
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      handle(event);
      std::free(event);
    }
    if (stackDue_) {
      stackDue_ = false;
      keepOnTop();
      continue;
    }
    if (!judgeDue_) break;
    judge();
  }
  xcb_flush(c_);
}

void Shield::handle(const xcb_generic_event_t* event) {
  if (devices_.handle(event)) return;
  if (lockWindows_.handle(event)) judgeDue_ = true;
  if (lockWindows_.heardOnOne(event)) return;
  const std::uint8_t type = event->response_type & 0x7f;
  switch (type) {
    case XCB_KEY_PRESS:
      return forward(Kind::keyPress, event);
    case XCB_KEY_RELEASE:
      return forward(Kind::keyRelease, event);
    case XCB_BUTTON_PRESS:
      return forward(Kind::buttonPress, event);
    case XCB_BUTTON_RELEASE:
      return forward(Kind::buttonRelease, event);
    case XCB_FOCUS_OUT: {
      const auto* focus = reinterpret_cast<const xcb_focus_out_event_t*>(event);
      if (locked_ && focus->event == screen_->root && focus->mode == XCB_NOTIFY_MODE_UNGRAB) {
        // Someone's grab ended; it may have been ours, broken by the server.
        keyboard_ = pointer_ = false;
        retryGrabs();
      }
      return;
    }
    case XCB_MAP_NOTIFY: {
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      if (map->event == screen_->root && !find(map->window)) stackDue_ = true;
      return;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
      if (Window* window = find(unmap->window); window && window->mapped) show(*window);
      return;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      if (Window* window = find(destroy->window)) make(*window);
      return;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      Window* window = find(reparent->window);
      if (!window || reparent->parent == screen_->root) return;
      xcb_reparent_window(c_, window->id, screen_->root, window->place.x, window->place.y);
      if (window->mapped) show(*window);
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      if (configure->window == screen_->root) return rootResized(configure->width, configure->height);
      if (const Window* window = find(configure->window);
          window &&
          !samePlace(window->place, {configure->x, configure->y, configure->width, configure->height})) {
        const std::uint32_t place[] = {std::uint32_t(window->place.x), std::uint32_t(window->place.y),
                                       window->place.width, window->place.height};
        xcb_configure_window(
            c_, window->id,
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
            place);
      }
      [[fallthrough]];
    }
    case XCB_CIRCULATE_NOTIFY:
      stackDue_ = true;
      return;
    case XCB_EXPOSE: {
      const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
      if (const Window* window = find(expose->window); window && expose->count == 0) draw(*window);
      return;
    }
    default:
      // Monitors come, go or change: covers follow, and what the lock
      // windows cover is judged again.
      if (randrEvents_ && (type == randrEvents_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                           type == randrEvents_ + XCB_RANDR_NOTIFY)) {
        if (!covers_.empty()) makeCovers();
        readMonitors();
        judgeDue_ = true;
      }
      return;
  }
}

}  // namespace sg::guard
