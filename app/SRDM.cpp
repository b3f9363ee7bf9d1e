/*
 * Builds the player's parts and wires them together. The constructor points the player at the
 * playlist model, passes setting changes on to the player and hooks playback to the playlist.
 * Start-up runs in a fixed order: DataModuleCreate handles the first run, the start argument, the
 * settings, the equalizer, the skin and the geometry, and FormInit then runs the start mode and
 * reopens stored windows. FNowInitApp is raised around these phases, so volume writes made
 * meanwhile are dropped. Skin failures are reported as warnings, and the MPRIS service is kept
 * only when it registers.
 */
#include "app/SRDM.h"

#include "app/CdArrival.h"
#include "app/DataFolders.h"
#include "app/RegKeys.h"
#include "app/StartModes.h"
#include "options/AutostartEntry.h"
#include "options/DesktopEntry.h"
#include "options/FileLinks.h"
#include "services/ComponentTranslator.h"
#include "services/LauncherEntry.h"
#include "services/LogindPower.h"
#include "services/MprisService.h"
#include "services/TextMark.h"
#include "services/WebDownload.h"
#include "windows/MusicConverter.h"
#include "windows/SRFileInfoForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// Uses the working directory when the application's folder comes back empty.
QString defaultProgramFolder() {
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

// Uses 1024x768 when there is no primary screen, so the default geometry still has a size to work
// from.
QSize primaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

} // namespace

// By declaration order m_programFolder is built before m_translator and m_store before m_env, and
// these initialisers rely on that.
TSRDM::TSRDM(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)),
      m_programFolder(m_options.programFolder.isEmpty() ? defaultProgramFolder()
                                                        : m_options.programFolder),
      m_store(m_options.settingsPath.isEmpty() ? TSettingsStore::defaultPath()
                                               : m_options.settingsPath),
      m_env(m_store),
      m_translator(m_programFolder + QStringLiteral("/locale"), QStringLiteral("sorabi")) {
    // The player and the view share this one model. The destructor clears the pointer only after
    // the shutdown writes.
    MyMPlayer1.SetMusicPlayListStore(&m_playList);
    // Takes the whole module, so it is made after every other member exists.
    m_cd = std::make_unique<TCdArrival>(*this);
    connectPlayerSettings();
    connectPlayback();
    connect(&m_sleepTimer, &TSleepTimer::expired, this, &TSRDM::PowerOffExpired);
    // What the state buttons show when a window is painted from the skin.
    m_skinState = [this] {
        TSkinState state;
        const TMusicPlayMode mode = MyMPlayer1.MusicPlayMode();
        state.playing = mode == pmPlay || mode == pmResume;
        state.playType = int(MyMPlayer1.MusicPlayType());
        state.repeatType = int(MyMPlayer1.MusicRepeatType());
        state.muted = m_env.SoundOff();
        state.onEQ = m_env.OnEQ();
        return state;
    };
}

TSRDM::~TSRDM() {
    m_cd.reset(); // its answers change the playlist below
    // Returns at once if it already ran or SkipShutdownWrites was called, so an earlier explicit
    // shutdown is not repeated.
    DataModuleDestroy();
    MyMPlayer1.SetMusicPlayListStore(nullptr);
}

// Gives the player its defaults (repeat all, in order, no effect, first entry) before any setting
// is read. After that, each setting change is passed to the player, and the EQ switch becomes
// either the equalizer effect or no effect.
void TSRDM::connectPlayerSettings() {
    MyMPlayer1.SetMusicRepeatType(mrAll);
    MyMPlayer1.SetMusicPlayType(mpOrder);
    MyMPlayer1.SetMusicSoundEffet({});
    MyMPlayer1.SetMusicPlayIndex(0);
    connect(&m_env, &TEnvSettings::volumeChanged, this,
            [this](float volume) { MyMPlayer1.SetMusicVolume(volume); });
    connect(&m_env, &TEnvSettings::panPosChanged, this,
            [this](float pan) { MyMPlayer1.SetMusicPanPos(pan); });
    connect(&m_env, &TEnvSettings::masterVolumeChanged, this,
            [this](float volume) { MyMPlayer1.SetMusicMasterVolume(volume); });
    connect(&m_env, &TEnvSettings::musicPlayTypeChanged, this,
            [this](int type) { MyMPlayer1.SetMusicPlayType(TMusicPlayType(type)); });
    connect(&m_env, &TEnvSettings::musicRepeatTypeChanged, this,
            [this](int type) { MyMPlayer1.SetMusicRepeatType(TMusicRepeatType(type)); });
    connect(&m_env, &TEnvSettings::onEQChanged, this, [this](bool on) {
        MyMPlayer1.SetMusicSoundEffet(on ? TMusicSoundEffect{seEqualizer} : TMusicSoundEffect{});
    });
}

void TSRDM::SetVolume(float value) {
    if (FNowInitApp)
        return;
    m_env.SetVolume(value);           // stored clamped; the player follows the setting...
    MyMPlayer1.SetMusicVolume(value); // ...and then takes the value as it was given
}

void TSRDM::connectPlayback() {
    TPlaybackController& p = m_playback;
    // Three hooks: a row's "Index" number, a file dialog for an empty list, and the message-box
    // title.
    p.SetHooks({[this](int row) {
                    // A row outside the list gives 0; with 5 rows, both -1 and 5 give 0.
                    return row >= 0 && row < m_playList.rowCount() ? m_playList.IndexNumber(row)
                                                                   : 0;
                },
                [this] {
                    // The view is refreshed only when the dialog actually added files.
                    if (AddSelMusicFile(N_("음악추가"), false))
                        Q_EMIT refreshMusicListView(false);
                },
                [this] { return Title(); }});
    // The playlist fills titles and times lazily with the same title and length rules.
    m_playList.SetDetailsProvider([this](const QString& path, QString* title, double* seconds) {
        QString text;
        GetMusicTitle(path, text);
        *title = text;
        *seconds = GetMusicLength(path);
    });
    // Playing with "play on top" set raises the windows through the layout.
    connect(&p, &TPlaybackController::stayOnTopRequested, &m_layout,
            &TWindowLayout::ApplyPlayOnTop);
    connect(&p, &TPlaybackController::playListRefreshRequested, this, &TSRDM::refreshMusicListView);
    // The playing address's row shows what the station plays now.
    connect(&p, &TPlaybackController::streamTitleChanged, this, [this](const QString& title) {
        // The title goes to the current row only while that row still holds the file being played,
        // and the row shows the controller's StreamTitleText rather than the raw title.
        const int row = MyMPlayer1.MusicPlayIndex();
        if (!title.isEmpty() && m_playList.EntryAt(row) == MyMPlayer1.MusicFile())
            m_playList.SetStreamRowTitle(row, m_playback.StreamTitleText());
    });
}

void TSRDM::ShowFileInfo(const QString& AFilePath) {
    // The form translates through _T and paints its background from the control window's
    // SRSKIN_PLAY_BG_IMAGES image.
    TSRFileInfoForm form([this](const QString& text) { return _T(text); },
                         [this](TSkinImage* image) {
                             DrawSkinData(frControl, image,
                                          QStringLiteral("SRSKIN_PLAY_BG_IMAGES"));
                         },
                         m_layout.MainForm());
    form.SetFileInfo(AFilePath);
}

void TSRDM::ConvertMusicFile(const QString& path) {
    // Made on first use and then reused. Its messages use Title() as the caption, critical for
    // errors and information otherwise.
    if (!m_converter) {
        m_converter = std::make_unique<TMusicConverter>(
            [this](const QString& text) { return _T(text); }, m_layout.MainForm());
        m_converter->SetShowMessage([this](QWidget* parent, const QString& text, bool error) {
            if (error)
                QMessageBox::critical(parent, Title(), text);
            else
                QMessageBox::information(parent, Title(), text);
        });
    }
    m_converter->ConvertMusicFile(path);
}

void TSRDM::applyStartupLanguage(const QString& stored) {
    // The stored value, the command-line arguments and the installed catalogues together decide
    // the start language.
    SetLanguage(ChooseStartupLanguage(stored, m_options.arguments, GetListOfLanguages()));
}

void TSRDM::SetLanguage(const QString& code) {
    m_translator.UseLanguage(code);
    // No catalogue knows the product name: a language we cannot show falls back to English.
    const QString product = QStringLiteral("소라비");
    // If the product name comes back untranslated and the language is not Korean (compared
    // upper-cased, so "ko-kr" matches), no catalogue covers it. For example, "ja-JP" without a
    // catalogue ends up showing en-US.
    if (_T(product) == product && Language().toUpper() != QLatin1String("KO-KR"))
        m_translator.UseLanguage(QStringLiteral("en-US"));
    // Stores the requested code even when English was used instead.
    m_env.StoreLanguage(code);
}

void TSRDM::TranslateComponent(QObject* root) const {
    ComponentTranslator::TranslateComponent(root, [this](const QString& text) { return _T(text); });
}

void TSRDM::RetranslateComponent(QObject* root) const {
    ComponentTranslator::RetranslateComponent(root,
                                              [this](const QString& text) { return _T(text); });
}

void TSRDM::WriteFirstRunSettings(bool AReset) {
    // The output's own volume; 1.0 when there is no output to ask.
    m_env.WriteDefaultValues(MyMPlayer1.BassReady() ? MyMPlayer1.MusicMasterVolume() : 1.0f);
    // The desktop offers the player under "Open with"; which types it opens by default is the
    // user's choice on the file page, except when the user asks for the full reset.
    DesktopEntry::InstallForUser(QCoreApplication::applicationFilePath());
    // File types are registered for the player only on a full reset.
    if (AReset)
        TFileLinks(m_store).RegisterAll();
    m_env.WriteDefaultGeometry(primaryScreenSize());
    if (AReset) {
        // Raised so that volume writes made while the settings are re-read are dropped. The
        // re-read passes no hooks.
        FNowInitApp = true;
        m_env.ReadEnvValue({});
        m_layout.ReadFormInfos();
        m_layout.ApplyFormInfos();
        FNowInitApp = false;
    }
}

void TSRDM::DataModuleCreate() {
    // 1. First run: choose the language, then let the initialisation dialog write defaults.
    if (StartModes::IsFirstRun(m_store)) {
        // The language is chosen before the dialog runs, so the dialog appears translated.
        applyStartupLanguage(m_store.ReadRegString(TRegRoot::HKEY_CURRENT_USER, RegKeys::Option,
                                                   QStringLiteral("Language")));
        if (m_options.runFirstRunDialog)
            m_options.runFirstRunDialog(*this);
        else
            WriteFirstRunSettings(false);
    }
    // 2. Run-time state.
    FNowInitApp = true;
    // The start mode defaults to imGen. The first argument below may change it.
    FInitMode = imGen;
    // 3. Owned objects.
    FMusicExtList = QStringLiteral(".ape/.cda/.flac/.srl/.mod/.mp3/.mpga/.ogg/.s3m/.wav/.wma/"
                                   ".pls/.m3u")
                        .toUpper()
                        .split(QLatin1Char('/'));
    FMusicExtList.sort();
    m_playListEditor.SetExtList(FMusicExtList);
    m_playListEditor.SetDownload(GetDataFolder(dfUrl),
                                 [this](const QString& url, const QString& file, auto done) {
                                     WebDownload::StartDownload(url, file, this, std::move(done));
                                 });
    // 4. The start mode from the first argument.
    FParamStr = m_options.arguments.value(0);
    const QString first = FParamStr.trimmed();
    if (first.compare(QLatin1String("/AddMusicList"), Qt::CaseInsensitive) == 0)
        FInitMode = imContext1;
    else if (first.compare(QLatin1String("/AddMuscListPlay"), Qt::CaseInsensitive) == 0)
        FInitMode = imContext2;
    // 5. Every setting.
    TEnvSettings::ReadHooks hooks;
    hooks.applyLanguage = [this](const QString& stored) { applyStartupLanguage(stored); };
    // The index is set to -1, so no entry is current until the start mode chooses one.
    hooks.applyPlayer = [this](int repeatType, int playType, float pan, float volume) {
        MyMPlayer1.SetMusicRepeatType(TMusicRepeatType(repeatType));
        MyMPlayer1.SetMusicPlayType(TMusicPlayType(playType));
        MyMPlayer1.SetMusicPanPos(pan);
        MyMPlayer1.SetMusicVolume(volume);
        MyMPlayer1.SetMusicPlayIndex(-1);
    };
    // Registrations refused at start stay stored and silent.
    hooks.registerHotKey = [this](int, int value) { m_hotKeys.AddHotKey(value); };
    // Runs while FNowInitApp is still raised.
    m_env.ReadEnvValue(hooks);
    // 6. Always on top is applied to the windows as they appear (applyAlwaysOnTop).
    connect(&m_env, &TEnvSettings::alwaysOnTopChanged, &m_layout, &TWindowLayout::ApplyAlwaysOnTop);
    // Turning the option on matters only during playback. Turning it off puts the always-on-top
    // setting back.
    connect(&m_env, &TEnvSettings::playOnTopChanged, this, [this](bool on) {
        const TMusicPlayMode mode = GetMusicPlayMode();
        if (mode == pmPlay || mode == pmResume)
            m_layout.ApplyPlayOnTop(on);
        if (!on)
            m_layout.ApplyAlwaysOnTop();
    });
    // Writes or removes the desktop autostart entry.
    connect(&m_env, &TEnvSettings::runWinLoginChanged, this, [](bool on) {
        if (on)
            AutostartEntry::write(QCoreApplication::applicationFilePath());
        else
            AutostartEntry::remove();
    });
    // 7. The idle title.
    m_playback.SetIdleText(_T(N_("소라비")));
    // 8. The equalizer presets; the stored preset reaches the player before any track.
    m_eq.LoadEQList(GetDataFolder(dfEQ) + QStringLiteral("EQ.XML"),
                    [this](const QString& text) { return _T(text); });
    // The stored preset reaches the player before FormInit starts any track.
    m_eq.ApplyAtStart();
    // 9. The skin package beside the program, decoded for the stored type and the language;
    // the built-in copy when it is missing or refused (the loader keeps the reason).
    QString error;
    // Type and language are set before the package is opened, because it is decoded for both.
    FSkinLoader.setSkinType(m_env.SkinType(), &error);
    FSkinLoader.setLanguage(Language(), &error);
    FSkinLoader.OpenPackageOrBuiltIn(m_programFolder + QStringLiteral("/Skins/SRSkin_No1.dll"));
    // 10. Window geometry.
    m_layout.ReadFormInfos();
    // 12. The languages offered by the menus.
    FLangList = GetListOfLanguages();
}

void TSRDM::reportSkinError(const QString& error) const {
    qWarning("Skin: %s", qPrintable(error));
}

bool TSRDM::SetSkinDataFileName(const QString& path) {
    QString error;
    if (!FSkinLoader.setSkinDataFileName(path, &error)) {
        reportSkinError(error);
        return false;
    }
    return true;
}

// Returns false and logs the loader's reason when the image cannot be drawn.
bool TSRDM::DrawSkinData(TSRFormRecord form, TSkinImage* image, const QString& name) {
    QString error;
    if (FSkinLoader.DrawSkinData(form, name, image, &error))
        return true;
    reportSkinError(error);
    return false;
}

bool TSRDM::LoadSkins(TSRFormRecord form) {
    // A window that has not been created yet cannot be skinned, so the call returns false.
    QWidget* window = m_layout.Window(form);
    if (!window)
        return false;
    QString error;
    // With no state provider, default-constructed state is used.
    if (FSkinLoader.LoadSkins(form, window, m_skinState ? m_skinState() : TSkinState{}, &error))
        return true;
    reportSkinError(error);
    return false;
}

// The value is returned even when the loader reports an error.
QString TSRDM::GetSkinInfo(const QString& attribute) {
    QString value, error;
    if (!FSkinLoader.GetSkinInfo(attribute, &value, &error))
        reportSkinError(error);
    return value;
}

void TSRDM::ShowOptionForm(TSRFormRecord form) {
    switch (form) {
    // These four windows are only toggled, so the play buttons and the display are left as they
    // are.
    case frPL:
    case frEQ:
    case frLyrics:
    case frEnv:
        m_layout.Toggle(form);
        return;
    case frMini:
        m_layout.SwitchToMini();
        break;
    case frControl:
        m_layout.SwitchToBasic();
        break;
    case frAlphaLyrics:
        // The desktop lyrics, once the lyrics window has made them.
        if (m_layout.Window(frAlphaLyrics))
            m_layout.Toggle(frAlphaLyrics);
        else
            QMessageBox::information(m_layout.MainForm(), Title(),
                                     _T(N_("서비스 준비 중 입니다.")));
        return;
    case frNone:
        return;
    }
    // The play button of the window now in use, and the display on it.
    m_playback.RedrawPlayButtons();
    m_playback.StartDisplay();
}

TUrlLists& TSRDM::UrlLists() {
    // Built on first use from the user's Url folder and the default list beside the program.
    if (!m_urlLists)
        m_urlLists = std::make_unique<TUrlLists>(
            GetDataFolder(dfUrl), m_programFolder + QStringLiteral("/data/Default.XML"));
    return *m_urlLists;
}

void TSRDM::ShowURLForm(TURLOpenMode mode) {
    if (m_urlForm)
        m_urlForm(mode);
}

void TSRDM::SetSkin() {
    // Windows that do not exist are skipped inside LoadSkins. frEnv and frAlphaLyrics are not
    // repainted here.
    for (TSRFormRecord form : {frPL, frControl, frEQ, frMini, frLyrics})
        LoadSkins(form);
}

void TSRDM::ChangeSkinType(int type) {
    // The type is stored first, even when the loader refuses it, and the windows are repainted
    // anyway before skinChanged is sent.
    m_env.SetSkinType(type);
    QString error;
    if (!FSkinLoader.setSkinType(type, &error))
        reportSkinError(error);
    SetSkin();
    Q_EMIT skinChanged(type);
}

void TSRDM::FormInit() {
    // Raised while the start mode adds files and restores the volume, so those writes do not go
    // back to the store.
    FNowInitApp = true;
    // What the first argument asks for: a folder, a file, the hand-off list or the saved list.
    StartModes::RunStartMode(*this);
    // The stored volume and mute on both control windows.
    m_playback.SetVolSync();
    if (m_layout.MainForm()) {
        m_layout.PlaceMainForm();
        m_layout.ApplyAlwaysOnTop();
    }
    // The snapping group, and the windows that were open at the last exit.
    m_layout.OpenStoredWindows();
    // Lowered before the display starts, so later control changes are stored again.
    FNowInitApp = false;
    m_playback.StartDisplay();
}

void TSRDM::HandleCopyData(const QString& text) {
    StartModes::HandleCopyData(*this, text);
    // Sent after the module has handled the text.
    Q_EMIT copyDataHandled(text);
}

void TSRDM::HandleShellCommand(const QString& text) {
    StartModes::HandleShellCommand(*this, text);
}

void TSRDM::RestoreMainForm() {
    m_layout.RestoreMainForm();
}

void TSRDM::CreateTaskBar() {
    // The old entry and its progress are cleared before a new one is made, which happens even when
    // no bus is available.
    FTaskbarList.reset();
    m_playback.ClearTaskbarProgress();
    FTaskbarList = TLauncherEntry::Create(QStringLiteral("application://sorabi.desktop"),
                                          DesktopSessionBus(), m_commands);
}

void TSRDM::CreateCdWatch() {
    m_cd->Watch(QDBusConnection::systemBus());
}

void TSRDM::CreateMpris() {
    // The old service goes first. The new one is kept only when Register succeeds, otherwise
    // m_mpris stays empty.
    m_mpris.reset();
    auto service = std::make_unique<TMprisService>(m_commands);
    if (service->Register(DesktopSessionBus()))
        m_mpris = std::move(service);
}

void TSRDM::DataModuleDestroy() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Window records are written first, then the display and picture animation stop. The playlist
    // is saved only if the sound engine started.
    m_layout.WriteAtExit();
    m_playback.StopDisplay();
    m_playback.StopPictureAnimation();
    if (MyMPlayer1.BassReady())
        SavePlayListAtExit();
    m_env.WriteControlShowMode(m_env.ControlShowMode());
}

bool TSRDM::PlayOrPause() {
    // Chooses by play mode: standby plays the first entry, a stop restarts, a pause resumes, and
    // playing pauses.
    switch (GetMusicPlayMode()) {
    case pmStandby:
        PlayIndex(0);
        break;
    case pmStop: {
        const int index = GetMusicPlayIndex();
        // Index 0 or an index past the count uses Play(). Otherwise that entry plays again; with 3
        // entries and index 2, PlayIndex(2) is called.
        if (index == 0 || index > GetMusicPlayListCount())
            Play();
        else
            PlayIndex(index);
        break;
    }
    case pmPause:
        Pause(false);
        break;
    case pmPlay:
    case pmResume:
        Pause(true);
        return true;
    // A finished track does nothing here.
    case pmEnd:
        break;
    }
    return false;
}
