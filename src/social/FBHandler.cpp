/*
 * Runs the social network session for the scripts: starting the SDK, login and logout, profile,
 * pictures, coin requests and gifts. A finished start with a login present, or a successful login,
 * leads to the profile request; its answer fills the user and friends, starts the picture tasks
 * and then asks for the incoming requests. SDK answers arrive later, so the completions that touch
 * the handler hold a Ref and test it first. State is stored before the script function that
 * announces it is called, so a script can read the new values inside its callback.
 */
#include "social/FBHandler.h"

#include <rapidjson/document.h>

#include <stdexcept>

#include "boot/Config.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Log.h"
#include "platform/lua/LuaEnv.h"
#include "platform/sdk/HttpFetch.h"
#include "social/PictureDownload.h"

using namespace platform::engine;
using platform::sdk::HttpMethod;
using platform::sdk::SocialSdk;

Ref<FBHandler> FBHandler::instance;
const std::vector<std::string> FBHandler::kReadPermissions = {"public_profile", "email",
                                                              "user_friends"};

namespace {

constexpr const char* kTable = "FBHandler";

// A function static is constructed on first use, so the endpoint can be set during another file's
// static initialisation.
std::string& pictureEndpointSlot() {
  static std::string address;
  return address;
}

SocialSdk& sdk() {
  return SocialSdk::current();
}

// "Play {0} with me!" and the like, with {0} replaced by the app's name.
std::string withAppName(std::string text) {
  const std::string mark = "{0}";
  // Searching goes on behind the inserted name, so a name that itself contains {0} is not expanded
  // again and the loop ends.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
    text.replace(at, mark.size(), Config::APP_NAME), at += Config::APP_NAME.size();
  return text;
}

// Reading answers: each step names what it expected, for the log line.
class AnswerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// v must be a JSON object, because FindMember asserts on other types; the callers check that
// first. The returned reference points into the document and is valid only while the document
// lives.
const rapidjson::Value& objectMember(const rapidjson::Value& v, const char* name,
                                     const std::string& where) {
  auto it = v.FindMember(name);
  if (it == v.MemberEnd() || !it->value.IsObject())
    throw AnswerError(where + " has no object \"" + name + "\"");
  return it->value;
}

// A number is refused: an id sent as 42 without quotes throws. The copy uses the stored length, so
// a text with an embedded NUL stays whole.
std::string textMember(const rapidjson::Value& v, const char* name, const std::string& where) {
  auto it = v.FindMember(name);
  if (it == v.MemberEnd() || !it->value.IsString())
    throw AnswerError(where + " has no string \"" + name + "\"");
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

// An empty array is accepted and gives an empty range. The result is a view into the document, not
// a copy.
const rapidjson::Value::ConstArray arrayMember(const rapidjson::Value& v, const char* name,
                                               const std::string& where) {
  auto it = v.FindMember(name);
  if (it == v.MemberEnd() || !it->value.IsArray())
    throw AnswerError(where + " has no array \"" + name + "\"");
  return it->value.GetArray();
}

// The caller owns doc, so references taken from it stay valid after this returns. A top-level
// array such as [] is valid JSON but is refused, which makes the later FindMember calls legal.
void parseObject(rapidjson::Document& doc, const std::optional<std::string>& raw) {
  if (!raw) throw AnswerError("there is no answer text");
  doc.Parse(raw->data(), raw->size());
  if (doc.HasParseError())
    throw AnswerError("the answer is not valid JSON (at offset " +
                      std::to_string(doc.GetErrorOffset()) + ")");
  if (!doc.IsObject()) throw AnswerError("the answer is not a JSON object");
}

struct Person {
  std::string id, name;
};

struct Profile {
  Person player;
  std::optional<std::vector<Person>> friends;  // none: the answer has no "friends"
};

// An answer without "friends" leaves the optional empty, while {"data": []} gives an empty list,
// which still counts as fetched in ProfileCallback. One malformed friend throws and discards the
// whole profile.
Profile readProfile(const std::optional<std::string>& raw) {
  rapidjson::Document doc;
  parseObject(doc, raw);
  Profile p;
  p.player = {textMember(doc, "id", "the profile"), textMember(doc, "name", "the profile")};
  if (doc.HasMember("friends")) {
    const auto& friends = objectMember(doc, "friends", "the profile");
    auto& list = p.friends.emplace();
    size_t i = 0;
    for (const auto& f : arrayMember(friends, "data", "the profile's \"friends\"")) {
      // The index counts from zero, so an error in the third entry is reported as "friend 2".
      const std::string where = "friend " + std::to_string(i++);
      if (!f.IsObject()) throw AnswerError(where + " is not an object");
      list.push_back({textMember(f, "id", where), textMember(f, "name", where)});
    }
  }
  return p;
}

// Plain strings are enough here, since readRequests refuses an entry that lacks one of the five
// texts.
struct Request {
  std::string id, from, fromName, message, data;
};

// The five texts are required of each entry, also of requests that have nothing to do with coins;
// those are sorted out later, in CheckIncomingMessageCallback.
std::vector<Request> readRequests(const std::optional<std::string>& raw) {
  rapidjson::Document doc;
  parseObject(doc, raw);
  std::vector<Request> out;
  size_t i = 0;
  for (const auto& r : arrayMember(doc, "data", "the request list")) {
    const std::string where = "request " + std::to_string(i++);
    if (!r.IsObject()) throw AnswerError(where + " is not an object");
    const auto& from = objectMember(r, "from", where);
    out.push_back({textMember(r, "id", where), textMember(from, "id", where + "'s \"from\""),
                   textMember(from, "name", where + "'s \"from\""), textMember(r, "message", where),
                   textMember(r, "data", where)});
  }
  return out;
}

}  // namespace

// The user record exists from the start, so scripts can read it before a profile arrives and find
// its id and name as none.
FBHandler::FBHandler() : mUser(new FBUser()) {}
FBHandler::~FBHandler() = default;

// Trailing slashes are removed because pictureAddress adds its own: "base//" is stored as "base",
// and slashes alone become the empty text that turns downloads off.
void FBHandler::setPictureEndpoint(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  pictureEndpointSlot() = std::move(address);
}
const std::string& FBHandler::pictureEndpoint() {
  return pictureEndpointSlot();
}
std::string FBHandler::pictureAddress(const std::string& id) {
  return pictureEndpoint() + "/" + platform::sdk::encodePathSegment(id) +
         "/picture?width=128&height=128";
}

SocialSdk::Completion FBHandler::completion(void (FBHandler::*member)(const SocialResult&)) {
  // The Ref is tested when the answer arrives, not when the request is made, so an answer for a
  // destroyed handler is dropped.
  return [self = Ref<FBHandler>(this), member](const SocialResult& r) {
    if (alive(self)) (self.get()->*member)(r);
  };
}

// A second handler returns before anything is bound, which leaves its mLuaTable empty;
// onApplicationPause relies on that to ignore it.
void FBHandler::awake() {
  if (alive(instance)) return;
  instance = Ref<FBHandler>(this);
  platform::lua::LuaEnv* env = platform::lua::LuaEnv::current();
  if (!env)
    throw std::runtime_error(std::string("no script environment to bind the table \"") + kTable +
                             "\"");
  const platform::lua::ScriptTableBinding binding(*env, kTable);
  mLuaTable = binding.table();
  mLuaOnFBConnectChanged = binding.optional<void()>("onFBConnectChanged");
  mLuaOnProfile = binding.optional<void()>("onProfile");
  mLuaOnFetchFriends = binding.optional<void()>("onFetchFriends");
  mLuaOnAvatar = binding.optional<void(std::string)>("onAvatar");
  mLuaOnSendedFreeCoinToFriend = binding.optional<void(std::string)>("onSendedFreeCoinToFriend");
  mLuaOnMessage = binding.optional<void()>("onMessage");
  Ref<FBHandler> self(this);
  // Comes last because OnInitComplete calls the script functions, which must be bound by then.
  sdk().init([self] {
    if (alive(self)) self->OnInitComplete();
  });
}

// Picks up a login that already exists once the SDK is ready and goes on as LoginCallback does.
// Without one it stops here, and the next step is a call of Login().
void FBHandler::OnInitComplete() {
  sdk().activateApp();
  if (!sdk().isLoggedIn()) return;
  Log::info("Already logged in");
  mLuaOnFBConnectChanged();
  profileRetries_ = 0;
  sendProfileRequest();
}

void FBHandler::onApplicationPause(bool paused) {
  if (!mLuaTable || paused) return;
  // On a resume, an initialised SDK is only told of the activation. Otherwise the start is tried
  // again, and OnInitComplete reports the activation itself.
  if (sdk().isInitialized()) {
    sdk().activateApp();
    return;
  }
  Ref<FBHandler> self(this);
  sdk().init([self] {
    if (alive(self)) self->OnInitComplete();
  });
}

void FBHandler::Login() {
  // The earlier player's data goes before the dialog opens, so it is also gone after a cancelled
  // or failed login.
  Clear();
  sdk().logInWithReadPermissions(kReadPermissions, completion(&FBHandler::LoginCallback));
}

// The result is not read: the SDK's login state decides. The script is told in either case and can
// ask isLoggedIn() for the outcome.
void FBHandler::LoginCallback(const SocialResult&) {
  mLuaOnFBConnectChanged();
  if (!sdk().isLoggedIn()) return;
  profileRetries_ = 0;
  sendProfileRequest();
}

void FBHandler::Logout() {
  sdk().logOut();
  startTask(CheckForSuccussfulLogout());
}

// Polls once per frame until the SDK no longer reports a login. Clear() comes before the
// notification, so the script finds the maps already empty.
Task FBHandler::CheckForSuccussfulLogout() {
  while (sdk().isLoggedIn()) co_await NextFrame{};
  Clear();
  mLuaOnFBConnectChanged();
}

bool FBHandler::isLoggedIn() const {
  return sdk().isLoggedIn();
}

// Of the user only the id becomes none; the name and mHasFetchFriends keep their values. Scripts
// can write mUser and may have emptied it, hence the test.
void FBHandler::Clear() {
  mMessages.clear();
  mFriends.clear();
  mAvatars.clear();
  if (alive(mUser)) mUser->userId.reset();
}

// Gives a null Ref while no picture is stored for the id; onAvatar tells the script when asking is
// worthwhile.
Ref<FBHandler::Texture> FBHandler::GetAvatar(const std::string& fbid) const {
  auto it = mAvatars.find(fbid);
  return it == mAvatars.end() ? nullptr : it->second;
}

void FBHandler::FBEvent(const std::string& strEventName,
                        const platform::lua::LuaTable& mapEventValues) {
  platform::sdk::AppEventParameters parameters;
  // An empty table is allowed and logs the event without parameters.
  if (mapEventValues) parameters = mapEventValues.textEntries("FBHandler.FBEvent: argument 2");
  sdk().logAppEvent(strEventName, std::nullopt, parameters);
}

void FBHandler::sendProfileRequest() {
  sdk().api(kProfileQuery, HttpMethod::GET, completion(&FBHandler::ProfileCallback));
}

Task FBHandler::RetryProfileRequest(float seconds) {
  co_await WaitSeconds{seconds};
  sendProfileRequest();
}

// Only an error answer is retried. A malformed one is logged and ends the attempt, with the stored
// profile and friends left as they were.
void FBHandler::ProfileCallback(const SocialResult& result) {
  if (result.error) {
    Log::warning("FBHandler: the profile request failed: " + *result.error);
    // With kProfileRetries at 3, the first three error answers lead to new requests after 1, 2 and
    // 4 seconds. The fourth finds the counter at 3, logs "failed 4 times" and resets it, so that a
    // later request has its full number of retries.
    if (profileRetries_ >= kProfileRetries) {
      Log::warning("FBHandler: the profile request failed " + std::to_string(profileRetries_ + 1) +
                   " times; given up");
      profileRetries_ = 0;
      return;
    }
    // Taken before the counter rises, so the first pause is 1 << 0, one second.
    const float pause = static_cast<float>(1 << profileRetries_);
    ++profileRetries_;
    startTask(RetryProfileRequest(pause));
    return;
  }
  profileRetries_ = 0;
  Log::info(result.rawResult.value_or(""));
  Profile profile;
  try {
    profile = readProfile(result.rawResult);
  } catch (const AnswerError& e) {
    Log::error("FBHandler: ProfileCallback: " + std::string(e.what()) + "; nothing was stored");
    return;
  }
  std::vector<std::string> pictures;
  if (!alive(mUser)) mUser = Ref<FBUser>(new FBUser());
  mUser->userId = profile.player.id;
  mUser->name = profile.player.name;
  // Called before the friends are stored: a script that reads the friends here sees the earlier
  // map and has to wait for onFetchFriends.
  mLuaOnProfile();
  pictures.push_back(profile.player.id);
  if (profile.friends) {
    for (Person& f : *profile.friends) {
      // A known friend gets a new record, so a script that kept the old one does not see the
      // change. Friends absent from this answer stay in the map until Clear().
      mFriends[f.id] = Ref<FBUser>(new FBUser(f.id, f.name));
      pictures.push_back(f.id);
    }
    mHasFetchFriends = true;
    mLuaOnFetchFriends();
  }
  FetchPicture(pictures);
  CheckIncomingMessage();
}

// Known pictures are not skipped, so each stored profile downloads them afresh.
void FBHandler::FetchPicture(const std::vector<std::string>& fbidList) {
  for (const std::string& id : fbidList) startTask(LoadPictureEnumerator(id));
}

// The id is taken by value because the task outlives its caller: the list in ProfileCallback is
// gone long before the download ends. On each failure path the task ends without calling onAvatar,
// and a picture stored earlier stays.
Task FBHandler::LoadPictureEnumerator(std::string id) {
  if (pictureEndpoint().empty()) {
    Log::warning("FBHandler: no picture endpoint is configured; no picture for " + id);
    co_return;
  }
  auto download = social::downloadPicture(pictureAddress(id));
  co_await WaitFor{download};
  if (const auto error = download->error()) {
    Log::warning("FBHandler: the picture of " + id + " was not downloaded: " + *error);
    co_return;
  }
  Ref<Texture> texture;
  try {
    texture = Texture::decode("avatar " + id, download->bytes());
  } catch (const platform::render::ImageDecodeError& e) {
    Log::warning("FBHandler: the picture of " + id + " is not an image: " + e.what());
    co_return;
  }
  // Stored first, so that the script can call GetAvatar(id) from within onAvatar.
  mAvatars[id] = texture;
  mLuaOnAvatar(id);
}

// Only the message and the title have {0} replaced; data is JSON text and is passed on unchanged.
void FBHandler::openRequestDialog(const std::string& message, std::vector<std::string> to,
                                  std::vector<std::string> filters, const std::string& data,
                                  SocialSdk::Completion done) {
  platform::sdk::AppRequestArgs args;
  args.message = withAppName(message);
  args.to = std::move(to);
  args.filters = std::move(filters);
  args.data = data;
  args.title = withAppName("Play {0} with me!");
  sdk().appRequest(args, std::move(done));
}

void FBHandler::InviteFriends() {
  // No recipients are named; the filter limits the dialog's choice to people who do not use the
  // app.
  openRequestDialog("{0} is a awsome slots game! Check it out", {}, {"app_non_users"}, "{}",
                    nullptr);
}

void FBHandler::AskForFreeCoin(const std::vector<std::string>& to) {
  // For a key K the data text is {"K": 1}; CheckIncomingMessageCallback finds coin requests by
  // searching for that key.
  openRequestDialog("Give me one heart in {0}", to, {}, "{\"" + Config::FB_ASKCOIN_KEY + "\": 1}",
                    nullptr);
}

// Uses its own lambda instead of completion() because the answer must be tied to friendId, which
// is copied since the dialog outlasts this call. The script is told only when the answer has a
// text containing "to".
void FBHandler::SendFreeCoin(const std::string& friendId) {
  Ref<FBHandler> self(this);
  openRequestDialog("Give you some free coins in {0}", {friendId}, {},
                    "{\"" + Config::FB_SENDCOIN_KEY + "\": 1}",
                    [self, friendId](const SocialResult& r) {
                      if (!alive(self)) return;
                      if (r.rawResult && r.rawResult->find("to") != std::string::npos)
                        self->mLuaOnSendedFreeCoinToFriend(friendId);
                    });
}

// Runs after each stored profile and whenever a script asks. Without a current user id there is no
// path to request, so it ends with a warning and no callback follows.
void FBHandler::CheckIncomingMessage() {
  const std::optional<std::string> me = sdk().currentUserId();
  if (!me) {
    Log::warning("FBHandler: CheckIncomingMessage: nobody is logged in; no request sent");
    return;
  }
  sdk().api("/" + platform::sdk::encodePathSegment(*me) + "/apprequests", HttpMethod::GET,
            completion(&FBHandler::CheckIncomingMessageCallback));
}

void FBHandler::CheckIncomingMessageCallback(const SocialResult& result) {
  if (result.error) {
    Log::warning("FBHandler: the request check failed: " + *result.error);
    return;
  }
  std::vector<Request> requests;
  try {
    requests = readRequests(result.rawResult);
  } catch (const AnswerError& e) {
    Log::error("FBHandler: CheckIncomingMessageCallback: " + std::string(e.what()) +
               "; the stored requests are kept");
    return;
  }
  // The new answer replaces the old set as a whole, so requests that no longer exist at the
  // network disappear here.
  mMessages.clear();
  for (Request& r : requests) {
    // A plain text search: the data is not parsed, and the value behind the key does not matter.
    const bool coins = r.data.find(Config::FB_SENDCOIN_KEY) != std::string::npos ||
                       r.data.find(Config::FB_ASKCOIN_KEY) != std::string::npos;
    if (!coins) continue;
    Ref<FBMessage> m(new FBMessage());
    m->messageId = r.id;
    m->from = r.from;
    m->fromName = r.fromName;
    m->message = r.message;
    m->data = r.data;
    mMessages[r.id] = m;
    // A sender need not be in the friends list, so the picture is fetched here when none is
    // stored.
    if (!mAvatars.contains(r.from)) startTask(LoadPictureEnumerator(r.from));
  }
  // When no coin request is left the map is empty and the script is not called.
  if (!mMessages.empty()) mLuaOnMessage();
}

// The local entry goes at once, before the network has answered. If the deletion fails there, a
// later CheckIncomingMessage can bring the request back.
void FBHandler::DeleteMessage(const std::string& messageId) {
  mMessages.erase(messageId);
  sdk().api("/" + platform::sdk::encodePathSegment(messageId), HttpMethod::DELETE,
            completion(&FBHandler::DeleteMessageCallback));
}

void FBHandler::DeleteMessageCallback(const SocialResult& result) {
  if (result.error)
    Log::warning("FBHandler: the deletion failed: " + *result.error);
  else
    Log::info("DeleteMessageCallback success");
}

const ClassDesc& FBHandler::staticClass() {
  using H = FBHandler;
  // The user is offered twice: writable as "mUser" and read-only as "user". The maps are read-only
  // fields.
  static const ClassDesc d =
      ClassBuilder<H>("FBHandler")
          .describe(
              "The social network for scripts: login, the player's profile, friends, pictures, "
              "requests and gifts; tells the script table \"FBHandler\" what changed.")
          .callsScript<void()>("FBHandler", "onFBConnectChanged")
          .callsScript<void()>("FBHandler", "onProfile")
          .callsScript<void()>("FBHandler", "onFetchFriends")
          .callsScript<void(std::string)>("FBHandler", "onAvatar")
          .callsScript<void(std::string)>("FBHandler", "onSendedFreeCoinToFriend")
          .callsScript<void()>("FBHandler", "onMessage")
          .base<Component>()
          .staticField<&H::instance>("instance")
          .field<&H::mUser>("mUser")
          .field<&H::mUser>("user", kReadOnly)
          .field<&H::mFriends>("friends", kReadOnly)
          .field<&H::mHasFetchFriends>("hasFetchFriends", kReadOnly)
          .field<&H::mMessages>("messages", kReadOnly)
          .field<&H::mAvatars>("avatars", kReadOnly)
          .method<&H::GetAvatar>("GetAvatar")
          .method<&H::Clear>("Clear")
          .method<&H::isLoggedIn>("isLoggedIn")
          .method<&H::Login>("Login")
          .method<&H::Logout>("Logout")
          .method<&H::InviteFriends>("InviteFriends")
          .method<&H::AskForFreeCoin>("AskForFreeCoin")
          .method<&H::SendFreeCoin>("SendFreeCoin")
          .method<&H::Share>("Share")
          .method<&H::CheckIncomingMessage>("CheckIncomingMessage")
          .method<&H::DeleteMessage>("DeleteMessage")
          .method<&H::FBEvent>("FBEvent")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(FBHandler);
