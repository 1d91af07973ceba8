#pragma once
// The one component that speaks to the social network's SDK for the scripts: the login state,
// the player's profile and friends, their pictures, analytics app events, invitations, coin
// requests and gifts, and the incoming requests. It stores what it fetches in plain records and
// maps that scripts read, and tells the global script table "FBHandler" that something changed;
// every script function is optional and looked up once, when the handler is created.
//
// Everything runs on the main thread: engine calls, SDK completions and the frame tasks of the
// picture downloads and of the log-out. Answers of the network are outside input: an answer is
// read whole before anything is stored, so a malformed one changes nothing; ids go into addresses
// percent-encoded as one path segment.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "platform/lua/LuaTable.h"
#include "platform/lua/ScriptTableBinding.h"
#include "platform/render/Texture.h"
#include "platform/sdk/SocialSdk.h"
#include "social/FBMessage.h"
#include "social/FBUser.h"

class FBHandler : public platform::engine::Component {
  SPINORA_CLASS(FBHandler)
 public:
  template <class T>
  using Ref = platform::engine::Ref<T>;
  using Texture = platform::render::Texture2D;
  using SocialResult = platform::sdk::SocialResult;

  // The first live handler; a second one created while it lives stays inert.
  static Ref<FBHandler> instance;

  Ref<FBUser> mUser;                                // the player
  std::map<std::string, Ref<FBUser>> mFriends;      // by user id
  std::map<std::string, Ref<FBMessage>> mMessages;  // pending coin requests, by request id
  std::map<std::string, Ref<Texture>> mAvatars;     // downloaded pictures, by user id
  bool mHasFetchFriends = false;                    // true once a friends list was read

  // The read permissions asked for at login, and the profile request.
  static const std::vector<std::string> kReadPermissions;
  static constexpr const char* kProfileQuery =
      "/me?fields=id,name,friends.limit(200).fields(name,id)";
  // An error answer to the profile request is repeated this often, after 1, 2, 4 ... seconds.
  static constexpr int kProfileRetries = 3;

  FBHandler();
  ~FBHandler() override;

  void awake() override;
  void onApplicationPause(bool paused) override;

  // For the scripts.
  Ref<Texture> GetAvatar(const std::string& fbid) const;
  void Clear();
  bool isLoggedIn() const;
  void Login();
  void Logout();
  // The values of mapEventValues may be strings, numbers or booleans; they travel as texts.
  void FBEvent(const std::string& strEventName, const platform::lua::LuaTable& mapEventValues);
  void InviteFriends();
  void AskForFreeCoin(const std::vector<std::string>& to);
  void SendFreeCoin(const std::string& friendId);
  void Share(const std::string& /*title*/, const std::string& /*message*/) {}
  void CheckIncomingMessage();
  void DeleteMessage(const std::string& messageId);

  // Completions of the SDK.
  void OnInitComplete();
  void LoginCallback(const SocialResult& result);
  void ProfileCallback(const SocialResult& result);
  void CheckIncomingMessageCallback(const SocialResult& result);
  void DeleteMessageCallback(const SocialResult& result);

  // One picture download per id, side by side.
  void FetchPicture(const std::vector<std::string>& fbidList);
  platform::engine::Task LoadPictureEnumerator(std::string id);
  platform::engine::Task CheckForSuccussfulLogout();

  // The base address of the picture endpoint (scheme, host, optional path), a setting of the
  // build; "" downloads no pictures.
  static void setPictureEndpoint(std::string address);
  static const std::string& pictureEndpoint();
  // pictureEndpoint + "/" + the id as one path segment + "/picture?width=128&height=128".
  static std::string pictureAddress(const std::string& id);

 private:
  void sendProfileRequest();
  platform::engine::Task RetryProfileRequest(float seconds);
  void openRequestDialog(const std::string& message, std::vector<std::string> to,
                         std::vector<std::string> filters, const std::string& data,
                         platform::sdk::SocialSdk::Completion done);
  // Wraps a member completion so that it runs only while the handler lives.
  platform::sdk::SocialSdk::Completion completion(void (FBHandler::*member)(const SocialResult&));

  platform::lua::LuaTable mLuaTable;
  platform::lua::ScriptMethod<void()> mLuaOnFBConnectChanged;
  platform::lua::ScriptMethod<void()> mLuaOnProfile;
  platform::lua::ScriptMethod<void()> mLuaOnFetchFriends;
  platform::lua::ScriptMethod<void(std::string)> mLuaOnAvatar;
  platform::lua::ScriptMethod<void(std::string)> mLuaOnSendedFreeCoinToFriend;
  platform::lua::ScriptMethod<void()> mLuaOnMessage;

  int profileRetries_ = 0;  // error answers to the profile request since the last success
};
