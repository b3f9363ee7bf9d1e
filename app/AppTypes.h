#pragma once

#include <cstdint>

// Enumerations of the data module; each is stored as its ordinal.
enum TInitMode : std::uint8_t { imNone, imInstall, imContext1, imContext2, imGen };
enum TControlMode : std::uint8_t { cmBasic, cmMini };
enum TTitleRecord : std::uint8_t { trNo1, trNo2, trNo3, trNo4, trNo5 };
enum TDoubleClickPlayType : std::uint8_t { dcpNo1, dcpNo2, dcpNo3 };
enum TSavePlayListRecord : std::uint8_t { plrNo1, plrNo2, plrNo3 };
enum TURLOpenMode : std::uint8_t { umAdd, umOpen };
// The sleep timer's delay (10 to 50 minutes, 1 to 4 hours) and what it does at the end.
enum TPowerOffTime : std::uint8_t { otNo1, otNo2, otNo3, otNo4, otNo5, otNo6, ntNo7, otNo8, otNo9 };
enum TPowerOffRecord : std::uint8_t { ofSystemOff, ofPowerSave, ofLogOff, ofClose };

// A window's place; also used with Width/Height holding a rectangle's Right/Bottom.
struct TMyFormInfo {
    bool Visible = false;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

struct TMyFormInfos {
    TMyFormInfo MainForm;
    TMyFormInfo EQForm;
    TMyFormInfo PlayListForm;
    TMyFormInfo MiniForm;
    TMyFormInfo LyRicForm;
};

// A rectangle as the geometry writer takes it; callers put width and height in Right and
// Bottom.
struct TRectLTRB {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};
