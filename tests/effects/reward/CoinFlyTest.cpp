// Coin bursts over frames, driven from scripts as the game drives them: which coins fly, when
// they start and land, their pictures, Clear, and doneAction.
#include <gmock/gmock.h>

#include "effects/reward/CoinFly.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaEnv.h"
#include "platform/lua/LuaTable.h"
#include "platform/render/Texture.h"

using namespace platform::engine;
using platform::render::Sprite;

namespace {

// The time in these cases is counted from the first Fly call. A tick made before it, to let the
// coins run their set-up, is left out of elapsed.
class Coins : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.01f;

  Coins() {
    for (int i = 0; i < 4; ++i)
      pictures.push_back(make<Sprite>("coin" + std::to_string(i),
                                      make<platform::render::Texture2D>(8, 8), Rect{0, 0, 8, 8}));
  }
  // The static would otherwise keep the last CoinFly into the next test. This body runs before the
  // members are destroyed, so the engine is still there when the reference goes.
  ~Coins() override { CoinFly::instance = nullptr; }

  Ref<CoinFly> makeCoinFly(bool withPictures = true,
                           Ref<SceneObject> o = SceneObject::create("CoinRoot", true)) {
    // The fields are filled before the component is attached, because attaching already makes the
    // coins from them: ten exist before any frame has run.
    auto c = Ref<CoinFly>(new CoinFly());
    c->m_coinCount = 10;
    c->m_frameTime = 0.1f;
    if (withPictures) c->coinFlipSprites.assign(pictures.begin(), pictures.end());
    o->attach(c, eventMaskOf<CoinFly>());
    return c;
  }
  void run(const std::string& code) { env.run(code, "test"); }
  // Advances to `seconds` after the Fly call, frame by frame.
  void until(double seconds) {
    // The half step absorbs rounding. A hundred steps of 0.01f add up to slightly less than 1.0,
    // and a plain comparison would run one tick too many.
    while (elapsed + kStep / 2 < seconds) {
      engine.tick(kStep);
      elapsed += kStep;
      for (size_t i = 0; i < fly->m_coinFlipList.size(); ++i) {
        const Transform& t = *fly->m_coinFlipList[i]->transform();
        // Keeps the first time a coin has any size; -1 means it has not grown yet.
        if (t.localScale().x > 0 && firstGrown[i] < 0) firstGrown[i] = elapsed;
      }
    }
  }
  // Flying means active, so a launched coin that still waits out its delay at scale 0 counts as
  // well.
  bool flying(size_t i) const { return fly->m_coinFlipList[i]->sceneObject()->activeInHierarchy(); }
  std::vector<size_t> flyingCoins() const {
    std::vector<size_t> out;
    for (size_t i = 0; i < fly->m_coinFlipList.size(); ++i)
      if (flying(i)) out.push_back(i);
    return out;
  }
  // Flies from (100, 0, 0) to (-200, 300, 0) from a script, counting doneAction calls in `done`
  // and noting their time in `doneAt`.
  void flyFromScript(const std::string& count) {
    // The count is pasted in as Lua source, so it may be a number or an enumeration value. done is
    // kept if it exists, so it adds up over several flights in one test.
    run("done = done or 0; Host.CoinFly.instance:Fly(Host.Engine.Vector3(100, 0, 0), "
        "Host.Engine.Vector3(-200, 300, 0), " +
        count + ", function() done = done + 1; doneAt = Host.Engine.Time.time end)");
  }
  // Gives -1 when no script has set done, which cannot be mistaken for a flight whose action is
  // still to come.
  int doneCount() { return static_cast<int>(env.globals().get<int64_t>("done").value_or(-1)); }

  Engine engine;
  platform::lua::LuaEnv env;
  std::vector<Ref<Sprite>> pictures;
  Ref<CoinFly> fly;
  double elapsed = 0;
  std::vector<double> firstGrown = std::vector<double>(10, -1.0);
};

TEST_F(Coins, CoinsAreMadeOnceAndHideInTheirSetUp) {
  fly = makeCoinFly();
  EXPECT_EQ(CoinFly::instance, fly);
  ASSERT_EQ(fly->m_coinFlipList.size(), 10u);
  EXPECT_EQ(flyingCoins().size(), 10u) << "new coins start active";
  const auto& coin = *fly->m_coinFlipList[3];
  EXPECT_EQ(coin.transform()->parent(), fly->transform());
  EXPECT_NE(dynamic_cast<RectTransform*>(coin.transform()), nullptr);
  EXPECT_EQ(coin.transform()->childCount(), 0);
  engine.tick(kStep);
  EXPECT_TRUE(flyingCoins().empty()) << "each coin hid itself before its first frame";
  EXPECT_EQ(coin.m_coinImage.get(), coin.sceneObject()->getComponent<platform::render::Image>());
  EXPECT_GE(coin.m_index, 0);
  EXPECT_LT(coin.m_index, 4);
  EXPECT_EQ(fly->sceneObject()->transform().childCount(), 10);
}

TEST_F(Coins, CoinsFoundUnderTheObjectAreItsOwnAndOnlyTheMissingOnesAreMade) {
  // What a scene file (a dump read back) or a copy of a CoinFly brings: coins already there.
  struct Case {
    const char* what;
    int found;
    bool active;
    // The label, the coins found and the coins made: 1 + 4 + 6 = 11, 1 + 10 = 11 and 1 + 12 = 13.
    size_t children;  // under the CoinFly's object, a label first
  };
  const Case cases[] = {
      {"four found, six made", 4, false, 11},
      {"ten found, none made", 10, false, 11},
      {"found active, as a dump taken in flight has them", 10, true, 11},
      {"twelve found: the first ten are the coins, none made", 12, false, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto root = SceneObject::create("CoinRoot", true);
    // A child without a CoinFlip comes first, so that taking children by position alone would fail
    // the order check.
    SceneObject::create("Label", true)->transform().setParent(&root->transform(), false);
    std::vector<CoinFlip*> found;
    for (int i = 0; i < c.found; ++i) {
      auto coin = SceneObject::create("Coin", true);
      coin->transform().setParent(&root->transform(), false);
      coin->setActive(c.active);
      coin->addComponent<platform::render::Image>();
      found.push_back(coin->addComponent<CoinFlip>().get());
    }
    fly = makeCoinFly(true, root);
    ASSERT_EQ(fly->m_coinFlipList.size(), 10u);
    for (size_t i = 0; i < found.size() && i < 10; ++i)
      EXPECT_EQ(fly->m_coinFlipList[i].get(), found[i]) << "in child order, coin " << i;
    EXPECT_EQ(static_cast<size_t>(root->transform().childCount()), c.children);
    engine.tick(kStep);
    EXPECT_TRUE(flyingCoins().empty()) << "every coin, found or made, is free after its set-up";
    flyFromScript("Host.CoinFlyCount.many");
    EXPECT_EQ(flyingCoins().size(), 10u);
    engine.destroyImmediate(root.get());
  }
}

TEST_F(Coins, ACopyOfACoinFlyHasItsOwnCoinsOnce) {
  fly = makeCoinFly();
  engine.tick(kStep);
  const Ref<SceneObject> copy = instantiate(*fly->sceneObject());
  engine.tick(kStep);
  const auto* other = copy->getComponent<CoinFly>();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(CoinFly::instance.get(), other);
  ASSERT_EQ(other->m_coinFlipList.size(), 10u);
  // The copy brings ten coins as children and adopts them; making its own on top would give 20.
  EXPECT_EQ(copy->transform().childCount(), 10);
  for (const auto& coin : other->m_coinFlipList) {
    EXPECT_EQ(coin->transform()->parent(), &copy->transform());
    EXPECT_FALSE(coin->sceneObject()->activeInHierarchy());
  }
}

TEST_F(Coins, SixOfTenLaunchInOrderWithDelaysOfTwelveHundredthsAndLandAfterTheirFlight) {
  fly = makeCoinFly();
  engine.tick(kStep);
  run("assert(Host.CoinFlyCount.Few == 6 and Host.CoinFlyCount.middle == 10 and "
      "Host.CoinFlyCount.many == 14)");
  flyFromScript("Host.CoinFlyCount.Few");
  EXPECT_THAT(flyingCoins(), ::testing::ElementsAre(0, 1, 2, 3, 4, 5));
  EXPECT_EQ(fly->m_coinFlipList[0]->transform()->localScale(), Vector3(0, 0, 0));
  // The sixth and last coin starts at 0.12 x 6 = 0.72 s, so all six have grown by now. One that
  // had not would still hold -1 and fail the lower bound.
  until(1.0);
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    // Grows in the first frames after its delay of 0.12 (k + 1) s.
    EXPECT_GE(firstGrown[k], 0.12 * static_cast<double>(k + 1) - kStep / 2);
    EXPECT_LE(firstGrown[k], 0.12 * static_cast<double>(k + 1) + 2 * kStep);
  }
  until(1.49);
  EXPECT_EQ(doneCount(), 0);
  until(1.51);
  EXPECT_EQ(doneCount(), 1) << "doneAction at 1.5 s, while coins still fly";
  EXPECT_EQ(flyingCoins().size(), 6u);
  until(1.61);
  EXPECT_NE(fly->m_coinFlipList[0]->transform()->position(), Vector3(-200, 300, 0));
  until(1.63);
  EXPECT_FALSE(flying(0)) << "the first coin lands and hides at 0.12 + 1.5 s";
  EXPECT_NEAR(fly->m_coinFlipList[0]->transform()->position().x, -200, 1e-3f);
  EXPECT_NEAR(fly->m_coinFlipList[0]->transform()->position().y, 300, 1e-3f);
  EXPECT_FLOAT_EQ(fly->m_coinFlipList[0]->transform()->localScale().x, 0.5f);
  EXPECT_TRUE(flying(1));
  // The last coin lands at 0.72 + 1.5 = 2.22 s.
  until(2.3);
  EXPECT_TRUE(flyingCoins().empty());
  EXPECT_EQ(doneCount(), 1);
}

TEST_F(Coins, ASecondFlyTakesOnlyFreeCoinsAndFourteenOfTenFlyTen) {
  fly = makeCoinFly();
  engine.tick(kStep);
  flyFromScript("6");
  until(0.05);
  flyFromScript("Host.CoinFlyCount.Few");
  EXPECT_EQ(flyingCoins().size(), 10u) << "the four free coins were added, none taken over";
  // The first flight ends at 2.22 s. The four added coins count their delays from their own call,
  // so the last lands at 0.05 + 0.48 + 1.5 = 2.03 s; delays by place in the list would keep coin 9
  // up until 2.75 s.
  until(2.5);
  EXPECT_TRUE(flyingCoins().empty());
  EXPECT_EQ(doneCount(), 2);

  flyFromScript("Host.CoinFlyCount.many");
  EXPECT_EQ(flyingCoins().size(), 10u);
}

TEST_F(Coins, NothingToFlyStillCallsDoneAction) {
  fly = makeCoinFly();
  // Coins are active until their set-up hides them, and an active coin is not free, so this call
  // finds none to launch.
  flyFromScript("3");  // the frame the coins were made in: none has run its set-up
  EXPECT_EQ(flyingCoins().size(), 10u);
  engine.tick(kStep);
  // This tick bypasses until(), so its time is added by hand.
  elapsed += kStep;
  EXPECT_TRUE(flyingCoins().empty()) << "no coin was launched";
  flyFromScript("0");
  flyFromScript("-2");
  EXPECT_TRUE(flyingCoins().empty());
  // The two later calls came at 0.01 s, so their actions are due at 1.51 s.
  until(1.6);
  EXPECT_EQ(doneCount(), 3);
  run("Host.CoinFly.instance:Fly(Host.Engine.Vector3(0, 0, 0), Host.Engine.Vector3(0, 0, 0), 2, "
      "nil)");
  EXPECT_EQ(flyingCoins().size(), 2u) << "no doneAction is fine";
}

TEST_F(Coins, ClearHidesAtOnceButTheLaterCallsStillCome) {
  fly = makeCoinFly();
  engine.tick(kStep);
  flyFromScript("2");
  until(0.5);
  run("Host.CoinFly.instance:Clear()");
  EXPECT_TRUE(flyingCoins().empty());
  // Launched at 0.5 s, this flight would land by itself at 0.5 + 0.12 + 1.5 = 2.12 s, and its
  // doneAction is due at 2.0 s. The calls at 1.5 s and 1.62 s therefore belong to the cleared
  // flight.
  flyFromScript("1");  // coin 0 again
  EXPECT_THAT(flyingCoins(), ::testing::ElementsAre(0));
  until(1.52);
  EXPECT_EQ(doneCount(), 1) << "the cleared flight's doneAction";
  until(1.61);
  EXPECT_TRUE(flying(0));
  until(1.64);
  EXPECT_FALSE(flying(0)) << "the cleared flight's deactivation at 1.62 s hides the coin";
  until(2.1);
  EXPECT_EQ(doneCount(), 2);
}

TEST_F(Coins, APictureEveryFrameTimeContinuedOnTheNextFlight) {
  fly = makeCoinFly();
  engine.tick(kStep);
  const CoinFlip& coin = *fly->m_coinFlipList[0];
  const int32_t first = coin.m_index;
  flyFromScript("1");
  EXPECT_EQ(coin.m_coinImage->sprite, pictures[static_cast<size_t>(first % 4)]) << "shown at once";
  // Picture changes fall at 0.1, 0.2 and 0.3 s; stopping midway to the next keeps rounding out of
  // the count.
  until(0.35);
  EXPECT_EQ(coin.m_index, first + 3) << "one picture per 0.1 s";
  EXPECT_EQ(coin.m_coinImage->sprite, pictures[static_cast<size_t>((first + 3) % 4)]);
  until(2);
  EXPECT_FALSE(flying(0));
  const int32_t after = coin.m_index;
  // A flight of 1.62 s has room for about 16 changes. The index keeps growing past the four
  // pictures and is reduced modulo 4 just to pick one.
  EXPECT_GT(after, first + 10) << "the pictures went on through the flight";
  flyFromScript("1");
  EXPECT_EQ(coin.m_index, after) << "never reset";
  EXPECT_EQ(coin.m_coinImage->sprite, pictures[static_cast<size_t>(after % 4)]);
}

TEST_F(Coins, WithoutPicturesCoinsStillFly) {
  fly = makeCoinFly(false);
  engine.tick(kStep);
  flyFromScript("3");
  // All three have started by 0.36 s, and the last lands at 1.86 s, before the final check.
  until(1.0);
  EXPECT_EQ(flyingCoins().size(), 3u);
  EXPECT_FALSE(fly->m_coinFlipList[0]->m_coinImage->sprite);
  until(2.0);
  EXPECT_TRUE(flyingCoins().empty());
}

}  // namespace
