// A toolbar file with every kind of button, for the toolbar tests (kept
// apart: the raw text would confuse the meta-object compiler).
#pragma once

#include <string>

namespace {

// Attribute values are partly unquoted (Kind=3, MaskColor=$FF0000, NewWindow=True). Picture paths
// come three ways: relative with backslashes, absolute from the image root, and with a forward
// slash. Kind=0 with a caption and the unknown Kind=99 are included, and the Favourites button
// carries two Mark children, one of them opening in a new window.
const std::string kFullToolbar = R"(<ToolBar>
  <Images>
    <Img Name="next" Path="pics\next.bmp"/>
    <Img Name="print" Path="\toolbar\pics\big.bmp" MaskColor=$FF0000/>
    <Img Name="broken" Path="pics\broken.bmp"/>
    <Img Name="meta" Path="pics\drawing.wmf"/>
    <Img Name="photo" Path="pics/photo.jpg"/>
  </Images>
  <Buttons>
    <Btn Kind=3 Caption="First" Image="next"/>
    <Btn Kind=4 Caption="Prior"/>
    <Btn Kind=5 Caption="Next" Image="next"/>
    <Btn Kind=6 Caption="Last"/>
    <Btn Kind=0 Caption="ignored"/>
    <Btn Kind=7 Caption="Chapter back"/>
    <Btn Kind=8 Caption="Chapter on"/>
    <Btn Kind=1 Caption="Back" Image="broken"/>
    <Btn Kind=2 Caption="Forward" Image="meta"/>
    <Btn Kind=12 Caption="Search" Image="photo"/>
    <Btn Kind=11 Caption="Text size"/>
    <Btn Kind=13 Caption="Favourites">
      <Mark caption="Contents" url="mfs:\contents.htm"/>
      <Mark caption="Outside" url="https://example.org/" NewWindow=True/>
    </Btn>
    <Btn Kind=14 Caption="Print" Image="print"/>
    <Btn Kind=15 Caption="Copy"/>
    <Btn Kind=16 Caption="Refresh"/>
    <Btn Kind=17 Caption="Home"/>
    <Btn Kind=9 Caption="About"/>
    <Btn Kind=10 Caption="Close"/>
    <Btn Kind=99 Caption="Nothing"/>
  </Buttons>
</ToolBar>)";

}  // namespace
