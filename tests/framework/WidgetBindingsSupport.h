#pragma once

// The widget bindings on top of the Lua scene of LuaSceneSupport.h,
// registered once for the test program in the program's order, with a
// plain GUI element factory for scripts.

#include "foundation/RefCounter.h"
#include "framework/GUIElement.h"
#include "framework/script/ButtonBindings.h"
#include "framework/script/GUIControlBindings.h"
#include "framework/script/GUIElementBindings.h"
#include "framework/script/ListViewBindings.h"
#include "framework/script/ProgressBarBindings.h"
#include "framework/script/ScrollViewBindings.h"
#include "framework/script/SliderBindings.h"
#include "framework/script/TextFieldBindings.h"
#include "tests/framework/LuaSceneSupport.h"

namespace widgettest {

inline wf::GUIElement* CreateTestGUIElement()
{
    return ph::Autorelease(new wf::GUIElement);
}

inline void RegisterWidgetBindings()
{
    luascene::RegisterSceneBindings();
    static const bool registered = [] {
        lua_State* L = test::State();
        luabind::module(L)[luabind::def("CreateTestGUIElement", &CreateTestGUIElement)];
        return RegisterGUIElementBindings(L) && RegisterGUIControlBindings(L) &&
               RegisterScrollViewBindings(L) && RegisterProgressBarBindings(L) &&
               RegisterSliderBindings(L) && RegisterTextFieldBindings(L) &&
               RegisterListViewBindings(L) && RegisterButtonBindings(L);
    }();
    ASSERT_TRUE(registered);
}

class LuaWidgets : public luascene::LuaScene {
protected:
    void SetUp() override
    {
        RegisterWidgetBindings();
        LuaScene::SetUp();
        ASSERT_TRUE(Run("T.calls = '' function T_record(c) T.calls = T.calls .. c.name .. ';' end"));
    }
};

} // namespace widgettest
