// "MovieElement" and "CreateMovie" from Lua: ownership of the new element,
// the bound methods on a real movie, wrong arguments, and Destroy stopping
// the soundtrack while the script still holds the element.
#include "tests/framework/LuaSceneSupport.h"
#include "tests/framework/MovieFixture.h"

#include "framework/script/MovieElementBindings.h"

namespace {

using namespace movietest;

class MovieElementBindingsTest : public MovieFixture {
protected:
    void SetUp() override
    {
        MovieFixture::SetUp();
        luascene::RegisterSceneBindings();
        static const bool registered = RegisterMovieElementBindings(test::State());
        ASSERT_TRUE(registered);
        root = ph::AdoptReference(new wf::Element());
        luabind::globals(test::State())["root"] = root.Get();
        ASSERT_TRUE(Run("T = {}"));
    }

    void TearDown() override
    {
        Run("T = nil root = nil");
        lua_gc(test::State(), LUA_GCCOLLECT, 0);
        root->RemoveAllChildren();
        root = nullptr;
        MovieFixture::TearDown();
    }

    bool Run(const std::string& lua)
    {
        ph::AutoreleasePool pool;
        return test::RunLua(lua);
    }

    wf::MovieElement* Movie()
    {
        return luabind::object_cast<wf::MovieElement*>(luabind::globals(test::State())["T"]["movie"]);
    }

    ph::Pointer<wf::Element> root;
};

TEST_F(MovieElementBindingsTest, CreateMovieGivesTheScriptTheFirstReference)
{
    ASSERT_TRUE(Run("T.movie = CreateMovie()"));
    wf::MovieElement* created = Movie();
    ASSERT_NE(created, nullptr);
    {
        ph::AutoreleasePool drained;
    }
    EXPECT_EQ(created->GetRefCount(), 1) << "no pool took it";
    EXPECT_TRUE(created->GetHitTestBoundsOnly());
    ASSERT_TRUE(Run("root:Add(T.movie)"));
    EXPECT_EQ(created->GetRefCount(), 2);
    ASSERT_TRUE(Run("assert(T.movie.hitTestBoundsOnly and not T.movie:IsPlaying())"));
    EXPECT_FALSE(Run("MovieElement():IsPlaying()")) << "no constructor";
}

// The first reference is the script's to give up with "Release"; its value
// then neither frees the element a second time nor reaches it once it died.
TEST_F(MovieElementBindingsTest, ReleaseGivesUpTheScriptsReferenceOnce)
{
    ASSERT_TRUE(Run("local m = CreateMovie() m:Release() m = nil collectgarbage()"));
    ASSERT_TRUE(Run("T.movie = CreateMovie() T.movie:Release()"));
    EXPECT_FALSE(Run("T.movie:IsPlaying()")) << "the element died with the script's reference";
    EXPECT_FALSE(Run("T.movie:Release()"));
    ASSERT_TRUE(Run("T.movie = nil collectgarbage()"));

    // Attached, the parent keeps it after the script gives its reference up.
    ASSERT_TRUE(Run("T.movie = CreateMovie() root:Add(T.movie) T.movie:Release()"));
    wf::MovieElement* movie = Movie();
    EXPECT_EQ(movie->GetRefCount(), 1);
    ASSERT_TRUE(Run("T.movie = nil collectgarbage()"));
    EXPECT_EQ(movie->GetRefCount(), 1);
    EXPECT_EQ(root->GetChildAt(0), movie);
}

TEST_F(MovieElementBindingsTest, MethodsDriveARealMovie)
{
    ASSERT_TRUE(Run("T.movie = CreateMovie() T.movie:SetRepeat(true) T.movie:setVolume(0.5)\n"
                    "T.movie:PlayMovie('movies/ramp.ogv', 'movies/ramp.wav')\n"
                    "assert(T.movie:IsPlaying())"));
    wf::MovieElement* movie = Movie();
    EXPECT_TRUE(movie->GetRepeat());
    EXPECT_EQ(movie->GetVolume(), 0.5f);
    ASSERT_TRUE(movie->GetSoundtrack());
    EXPECT_EQ(movie->GetSoundtrack()->GetVolume(), 0.5f);
    ASSERT_TRUE(Run("T.movie:StopMovie() assert(not T.movie:IsPlaying())"));
    EXPECT_FALSE(movie->GetClip());

    // Wrong arguments are script errors, and the element stays idle.
    for (const char* call : {"T.movie:PlayMovie()", "T.movie:PlayMovie({}, '')",
                             "T.movie:setVolume('loud')", "T.movie:SetRepeat()",
                             "T.movie.PlayMovie(nil, 'a', 'b')"}) {
        SCOPED_TRACE(call);
        EXPECT_FALSE(Run(call));
    }
    EXPECT_FALSE(movie->IsPlaying());
}

TEST_F(MovieElementBindingsTest, DestroyStopsTheSoundtrackOfAMovieTheScriptStillHolds)
{
    ASSERT_TRUE(Run("T.movie = CreateMovie() root:Add(T.movie)\n"
                    "T.movie:PlayMovie('movies/ramp.ogv', 'movies/ramp.wav')"));
    ph::Pointer<wf::AudioTrack> track = Movie()->GetSoundtrack();
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->IsPlaying());
    ASSERT_TRUE(Run("T.movie:Destroy()"));
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_TRUE(Movie()->IsDead());
    EXPECT_FALSE(Movie()->GetClip());
    EXPECT_EQ(Movie()->GetRefCount(), 1) << "the script's value is the last holder";
}

} // namespace
