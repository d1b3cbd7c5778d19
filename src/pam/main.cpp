// SPDX-License-Identifier: GPL-3.0-or-later
// stillgate-pam: checks the text on standard input as the password of the
// account that runs it, through PAM's service "stillgate", and answers one
// line on standard output: "accepted", "refused", or "error: " and PAM's own
// words. A process of its own, so that a PAM stack that takes seconds, or
// sets signal handlers, forks or crashes, does so away from the lock screen.
#include <pwd.h>
#include <security/pam_appl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kService = "stillgate";
// Longer than any password typed by hand; the lock screen's field holds less.
constexpr std::size_t kMaxText = 1024;

struct Secret {
  char text[kMaxText + 1] = {};
  std::size_t size = 0;
};

// Every prompt is answered with the text: a stack asks for the password
// once, and a second factor cannot be typed into the lock screen anyway.
int converse(int count, const pam_message** messages, pam_response** responses, void* data) {
  if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
  auto* replies = static_cast<pam_response*>(std::calloc(std::size_t(count), sizeof(pam_response)));
  if (replies == nullptr) return PAM_BUF_ERR;
  const auto* secret = static_cast<const Secret*>(data);
  for (int i = 0; i < count; ++i) {
    const int style = messages[i]->msg_style;
    if (style != PAM_PROMPT_ECHO_OFF && style != PAM_PROMPT_ECHO_ON) continue;
    replies[i].resp = strndup(secret->text, secret->size);
    if (replies[i].resp != nullptr) continue;
    for (int j = 0; j < i; ++j) {
      if (replies[j].resp == nullptr) continue;
      explicit_bzero(replies[j].resp, std::strlen(replies[j].resp));
      std::free(replies[j].resp);
    }
    std::free(replies);
    return PAM_BUF_ERR;
  }
  *responses = replies;
  return PAM_SUCCESS;
}

// False when the text is longer than any password: it is refused unread.
bool readSecret(Secret& secret) {
  while (true) {
    const ssize_t got = ::read(STDIN_FILENO, secret.text + secret.size, kMaxText + 1 - secret.size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;
    secret.size += std::size_t(got);
    if (secret.size > kMaxText) return false;
  }
}

int answer(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

bool isRefusal(int result) {
  switch (result) {
    case PAM_AUTH_ERR:
    case PAM_CRED_INSUFFICIENT:
    case PAM_MAXTRIES:
    case PAM_PERM_DENIED:
    case PAM_ACCT_EXPIRED:
      return true;
    default:
      return false;
  }
}

int check(const char* user, Secret& secret) {
  pam_conv conversation{converse, &secret};
  pam_handle_t* handle = nullptr;
  int result = pam_start(kService, user, &conversation, &handle);
  if (result != PAM_SUCCESS) return answer(std::string("error: ") + pam_strerror(handle, result));
  if (const char* display = std::getenv("DISPLAY")) pam_set_item(handle, PAM_TTY, display);
  // PAM's own delay after a failure is kept: it is what slows a guesser.
  result = pam_authenticate(handle, 0);
  if (result == PAM_SUCCESS) {
    const int account = pam_acct_mgmt(handle, 0);
    // A password that has to be changed is still the right one; a lock
    // screen cannot change it.
    if (account != PAM_NEW_AUTHTOK_REQD) result = account;
  }
  // Tickets and keys that the stack keeps are renewed, as at a login.
  if (result == PAM_SUCCESS) pam_setcred(handle, PAM_REFRESH_CRED);
  const std::string words = pam_strerror(handle, result);
  pam_end(handle, result);
  explicit_bzero(secret.text, sizeof secret.text);
  if (result == PAM_SUCCESS) return answer("accepted");
  if (isRefusal(result)) return answer("refused");
  return answer("error: " + words);
}

}  // namespace

int main() {
  // No core file and no ptrace by another process of the user: this
  // process holds a password for all of its short life.
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  static Secret secret;
  // Kept out of swap where the system allows it; without, it still works.
  ::mlock(&secret, sizeof secret);
  const bool fits = readSecret(secret);
  ::close(STDIN_FILENO);
  if (!fits) {
    explicit_bzero(secret.text, sizeof secret.text);
    return answer("refused");
  }
  const passwd* account = ::getpwuid(::getuid());
  if (account == nullptr || account->pw_name == nullptr) {
    explicit_bzero(secret.text, sizeof secret.text);
    return answer("error: the account that runs Stillgate has no name");
  }
  return check(account->pw_name, secret);
}

#ifdef STILLGATE_SANITIZED
// libpam keeps a little of a handle that pam_start could not set up (no
// service file) and never frees it; the process ends right after. The leak
// check of the sanitizer build is for our own memory.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpam.so\n"; }
#endif
