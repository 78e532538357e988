/*
 * Runs each registration of the engine's and the game's script classes and functions against one
 * Lua state, in a fixed sequence. Some registrations first check that a base class is already
 * present and return false without registering if it is not. Because of that check, reordering
 * these calls can silently remove classes from Lua.
 */
#include "game/script/BindingRegistration.h"

#include "foundation/GeometryBindings.h"
#include "foundation/StringUtilBindings.h"
#include "framework/script/AnimatorBindings.h"
#include "framework/script/ApplicationBindings.h"
#include "framework/script/AudioManagerBindings.h"
#include "framework/script/ButtonBindings.h"
#include "framework/script/CompositeObjectBindings.h"
#include "framework/script/CompositionElementBindings.h"
#include "framework/script/CompositionSequenceBindings.h"
#include "framework/script/ConsoleBindings.h"
#include "framework/script/CursorBindings.h"
#include "framework/script/ElementBindings.h"
#include "framework/script/GUIControlBindings.h"
#include "framework/script/GUIElementBindings.h"
#include "framework/script/ListViewBindings.h"
#include "framework/script/MovieElementBindings.h"
#include "framework/script/ObjectBindings.h"
#include "framework/script/ParticleSystemBindings.h"
#include "framework/script/ProgressBarBindings.h"
#include "framework/script/ScrollViewBindings.h"
#include "framework/script/SliderBindings.h"
#include "framework/script/SoundElementBindings.h"
#include "framework/script/SpriteElementBindings.h"
#include "framework/script/TextFieldBindings.h"
#include "framework/script/TimerBindings.h"
#include "framework/script/TweenBindings.h"
#include "framework/script/VoiceElementBindings.h"
#include "game/script/DistortionMeshBindings.h"
#include "game/script/EventBindings.h"
#include "game/script/EventDispatcherBindings.h"
#include "game/script/GFAppBindings.h"
#include "game/script/GameObjectBindings.h"
#include "game/script/GameScreenBindings.h"
#include "game/script/GUIEffectBindings.h"
#include "game/script/PhysClothBindings.h"
#include "game/script/PhysTreeBindings.h"
#include "game/profiles/ProfileBindings.h"
#include "game/script/PulsatingEffectBindings.h"
#include "game/script/ScreenBindings.h"
#include "game/script/ScreenStackBindings.h"
#include "game/script/SimpleButtonBindings.h"
#include "game/script/SimpleLabelBindings.h"
#include "game/script/SimplePanelBindings.h"
#include "game/script/TaskBindings.h"
#include "game/script/VantryAppBindings.h"
#include "game/script/VantryGUIElementBindings.h"
#include "game/script/WaterMeshBindings.h"
#include "render/LocalizationBindings.h"
#include "render/RenderClipperBindings.h"
#include "render/SpriteBindings.h"

void RegisterAllBindings(lua_State* state)
{
    // Each result is ignored: a registration that fails has logged why, and
    // the scripts meet the missing names as Lua errors.
    RegisterObjectBindings(state);
    RegisterCompositeObjectBindings(state);
    RegisterElementBindings(state);
    RegisterConsoleBindings(state);
    RegisterSpriteBindings(state);
    RegisterSpriteElementBindings(state);
    RegisterApplicationBindings(state);
    RegisterRenderClipperBindings(state);
    RegisterAnimatorBindings(state);
    RegisterCompositionElementBindings(state);
    RegisterCompositionSequenceBindings(state);
    RegisterTimerBindings(state);
    RegisterAudioManagerBindings(state);
    RegisterSoundElementBindings(state);
    RegisterVoiceElementBindings(state);
    RegisterGUIElementBindings(state);
    RegisterCursorBindings(state);
    RegisterParticleSystemBindings(state);
    RegisterMovieElementBindings(state);
    // Needs "SpriteElement", which is registered above by RegisterSpriteElementBindings. If this
    // call ran before that one, it would return false, and scripts would find no "DistortionMesh".
    RegisterDistortionMeshBindings(state);
    RegisterWaterMeshBindings(state);
    RegisterGFAppBindings(state);
    RegisterVantryAppBindings(state);
    // The game module's save-profile functions belong to the same place.
    RegisterProfileBindings(state);
    RegisterGeometryBindings(state);
    RegisterTweenBindings(state);
    RegisterEventDispatcherBindings(state);
    // Needs "EventDispatcher", which the line above registers. If the two lines were swapped,
    // "Event" would be missing for every script.
    RegisterEventBindings(state);
    RegisterScreenStackBindings(state);
    RegisterScreenBindings(state);
    RegisterGameScreenBindings(state);
    RegisterGameObjectBindings(state);
    RegisterTaskBindings(state);
    RegisterGUIEffectBindings(state);
    RegisterPulsatingEffectBindings(state);
    RegisterVantryGUIElementBindings(state);
    RegisterSimpleButtonBindings(state);
    RegisterSimpleLabelBindings(state);
    RegisterSimplePanelBindings(state);
    RegisterLocalizationBindings(state);
    RegisterGUIControlBindings(state);
    RegisterScrollViewBindings(state);
    RegisterProgressBarBindings(state);
    RegisterSliderBindings(state);
    RegisterTextFieldBindings(state);
    RegisterListViewBindings(state);
    RegisterButtonBindings(state);
    RegisterPhysClothBindings(state);
    RegisterPhysTreeBindings(state);
    RegisterStringUtilBindings(state);
}
