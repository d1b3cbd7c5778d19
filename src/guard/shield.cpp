/*
 * Holds the keyboard and pointer through X grabs on the root window, and can lay black covers over
 * the monitors. open() comes first: it connects and makes the input window that lock() later maps.
 * From then on dispatch() drains the X events; handle() forwards keys and buttons through send_
 * while locked, and undoes what other clients do to our windows. Each Window's place and mapped
 * fields say how it should be, not how the server has it, so they are changed before the request,
 * and any event that disagrees leads to a repair.
 */
#include "guard/shield.h"

#include <xcb/randr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace sg::guard {

namespace {

// xcb allocates replies and errors with malloc, so they go back through free, not delete.
struct Free {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using Owned = std::unique_ptr<Reply, Free>;

constexpr const char* inputName = "stillgate-guard";
constexpr const char* coverName = "stillgate-guard cover";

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
  // xcb_connect gives back a connection object even when it fails, so the error is asked for here
  // and the destructor still has something to release.
  if (xcb_connection_has_error(c_)) return false;
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(c_));
  // Steps to the screen the display name asked for: number 0 stays at the first root, 1 moves on
  // once.
  for (; roots.rem && number > 0; --number) xcb_screen_next(&roots);
  screen_ = roots.data;
  if (!screen_) return false;

  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c_, &xcb_randr_id);
  if (randr && randr->present) {
    Owned<xcb_randr_query_version_reply_t> version{
        xcb_randr_query_version_reply(c_, xcb_randr_query_version(c_, 1, 5), nullptr)};
    // The monitor list came with RandR 1.5. With anything older randrEvents_ is left unset, and
    // monitors() falls back to the whole screen.
    if (version && (version->major_version > 1 || version->minor_version >= 5)) {
      randrEvents_ = randr->first_event;
      xcb_randr_select_input(c_, screen_->root,
                             XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                                 XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE);
    }
  }
  xcb_change_window_attributes(c_, screen_->root, XCB_CW_EVENT_MASK, &resting);
  // This place is also what monitors() returns when it finds no monitor.
  input_.place = {0, 0, screen_->width_in_pixels, screen_->height_in_pixels};
  input_.inputOnly = true;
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

// Gives the window a fresh id and reports it to stillgate. It serves new windows and replacements
// for destroyed ones alike: place and mapped are kept, so a window that was up is mapped again at
// once. Override-redirect keeps the window manager from placing or framing it.
void Shield::make(Window& window) {
  window.id = xcb_generate_id(c_);
  const std::uint32_t override = 1;
  if (window.inputOnly) {
    // It hears of itself also between locks, when the root tells us little.
    const std::uint32_t values[] = {override, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    // An input-only window must have depth 0 and takes no background. The values here and below
    // follow the order of the mask's bits, as the protocol demands.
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
  const std::string name = window.inputOnly ? inputName : coverName;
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

// Null means the window is not ours. A pointer to a cover holds until covers_ next changes.
Shield::Window* Shield::find(xcb_window_t id) {
  if (id == input_.id) return &input_;
  for (Window& cover : covers_)
    if (cover.id == id) return &cover;
  return nullptr;
}

void Shield::announceWindows() {
  send_({.kind = Kind::window, .window = input_.id});
  for (const Window& cover : covers_) send_({.kind = Kind::window, .window = cover.id});
}

// The flag and the root's event mask are set before the grabs, so that a grab broken right
// afterwards is heard and taken again. Calling it while locked asks just for the devices not yet
// held, and still answers.
void Shield::lock() {
  locked_ = true;
  xcb_change_window_attributes(c_, screen_->root, XCB_CW_EVENT_MASK, &watching);
  show(input_);
  // The grabs go out in the same write as the map and wait for nothing else.
  grab();
  report(true);
}

void Shield::unlock() {
  locked_ = keyboard_ = pointer_ = false;
  // No set of refused devices equals -1, so the first report() after an unlock is not taken for a
  // repeat.
  reported_ = -1;
  xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
  xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
  // Cleared because the UnmapNotify that follows would otherwise make handle() map the window
  // again.
  input_.mapped = false;
  xcb_unmap_window(c_, input_.id);
  destroyCovers(covers_);
  xcb_change_window_attributes(c_, screen_->root, XCB_CW_EVENT_MASK, &resting);
  // A round trip: the grabs are free once this returns, whatever other
  // clients send the server next.
  alive();
}

// Asks again for what is missing and speaks up on a change alone: from both refused (3) to
// keyboard refused (1) is sent, another 1 is not.
void Shield::retryGrabs() {
  grab();
  report(false);
}

void Shield::reportGrabs() { report(true); }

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

std::vector<xcb_rectangle_t> Shield::monitors() {
  std::vector<xcb_rectangle_t> found;
  if (randrEvents_) {
    // The 1 asks for active monitors only.
    Owned<xcb_randr_get_monitors_reply_t> reply{
        xcb_randr_get_monitors_reply(c_, xcb_randr_get_monitors(c_, screen_->root, 1), nullptr)};
    if (reply)
      for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
           xcb_randr_monitor_info_next(&it))
        if (it.data->width > 0 && it.data->height > 0)
          found.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
  }
  // Without monitors, the whole screen: nothing that may come is left open.
  if (found.empty()) found.push_back(input_.place);
  return found;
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
  for (const xcb_rectangle_t& place : monitors()) {
    // Marked as mapped beforehand, so make() shows the cover straight away.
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

// Covers that carry a failure line stay up until unlock().
void Shield::uncover() {
  if (!failure_.empty()) return;
  destroyCovers(covers_);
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
  if (failure_.empty() || text_ == XCB_NONE) return;
  const int width = charWidth_ * int(failure_.size());
  // On a cover 1920 wide, 60 characters of 9 pixels take 540, so the line starts at (1920 - 540) /
  // 2 = 690. A line wider than the cover starts at 0 and loses its end rather than its beginning.
  const auto x = std::int16_t(std::max(0, (cover.place.width - width) / 2));
  const auto y = std::int16_t(cover.place.height / 2);
  xcb_image_text_8(c_, std::uint8_t(failure_.size()), cover.id, text_, x, y, failure_.data());
}

// The input window is raised last and so ends up above the covers; being input-only, it hides
// nothing of them.
void Shield::raiseAll() {
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  for (const Window& cover : covers_)
    xcb_configure_window(c_, cover.id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  if (input_.mapped) xcb_configure_window(c_, input_.id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

// Raises ours when another window stands above the lowest of them. Our own
// raise comes back as an event too, and finds nothing left to do.
void Shield::keepOnTop() {
  if (!input_.mapped && covers_.empty()) return;
  Owned<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, screen_->root), nullptr)};
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  bool oursBelow = false;
  // The server lists children from bottom to top. In the order cover, other, input, the other
  // window follows one of ours and all are raised; in other, cover, input nothing is done.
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
  // Updated before the request, so the ConfigureNotify it causes agrees with place and is not
  // corrected. New covers come last because monitors() may fall back on this size.
  input_.place = {0, 0, width, height};
  const std::uint32_t size[] = {width, height};
  xcb_configure_window(c_, input_.id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  if (!covers_.empty()) makeCovers();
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
  while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
    handle(event);
    std::free(event);
  }
  // Most handlers just queue their requests; this sends them.
  xcb_flush(c_);
}

void Shield::handle(const xcb_generic_event_t* event) {
  const std::uint8_t type = event->response_type & 0x7f;
  // Errors of unchecked requests arrive in the same queue as type 0, match no case and are
  // dropped.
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
      // Our own windows are left out, as show() has raised them already.
      if (map->event == screen_->root && !find(map->window)) keepOnTop();
      return;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
      if (Window* window = find(unmap->window); window && window->mapped) show(*window);
      return;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      // While locked, the input window's end is told twice, through its own mask and the root's.
      // The second finds nothing, since make() has changed the id.
      if (Window* window = find(destroy->window)) make(*window);
      return;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      Window* window = find(reparent->window);
      // Our move back to the root is reported too, and this check ends the exchange there.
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
        // Moved or resized by someone else: put back. The event from this correction matches
        // place, so it is not repeated.
        const std::uint32_t place[] = {std::uint32_t(window->place.x), std::uint32_t(window->place.y),
                                       window->place.width, window->place.height};
        xcb_configure_window(
            c_, window->id,
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
            place);
      }
      // Reached also when the place is right, because a change of stacking alone sends the same
      // event.
      return keepOnTop();
    }
    case XCB_CIRCULATE_NOTIFY:
      return keepOnTop();
    case XCB_EXPOSE: {
      const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
      // A count of 0 marks the last of a run of exposures, so the line is drawn once per run. This
      // is also how covers made after showFailure() get their text.
      if (const Window* window = find(expose->window); window && expose->count == 0) draw(*window);
      return;
    }
    // The server assigns RandR's event numbers at run time, so they cannot be case labels.
    default:
      // Monitors come, go or change: covers follow.
      if (randrEvents_ && !covers_.empty() &&
          (type == randrEvents_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrEvents_ + XCB_RANDR_NOTIFY))
        makeCovers();
      return;
  }
}

}  // namespace sg::guard
