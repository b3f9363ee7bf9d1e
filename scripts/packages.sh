# Debian packages each command needs; the one list both scripts read.
RUN_PACKAGES=(
    cmake g++ make pkg-config gettext
    qt6-base-dev qt6-base-dev-tools
    libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
    libpulse-dev libasound2-dev libtag1-dev libsqlite3-dev libfontconfig-dev
    libxcb1-dev libxcb-keysyms1-dev libcdio-dev libcdio-paranoia-dev
    fonts-nanum
)
TEST_PACKAGES=(
    "${RUN_PACKAGES[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool pulseaudio pulseaudio-utils ffmpeg imagemagick
    python3 python3-pefile python3-mutagen binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 dbus playerctl
    clang libclang-rt-14-dev clang-format
    python3-dbusmock desktop-file-utils appstream xdg-utils libglib2.0-bin sox
)
BENCH_PACKAGES=(
    "${TEST_PACKAGES[@]}"
    hyperfine qmmp
    mpg123 mpv bc
    audacious
)
