#include "app/help_text.h"

#include "base/version.h"

namespace zet::app {

QString GeneralHelpText(const QStringList& keys, const QStringList& mouse) {
  return QString::fromUtf8(base::ProgramTitle) +
         QString::fromUtf8(R"(- light curves of variable stars

ZET shows a table of CCD photometry: the first column is the time (as a rule a
Julian date), every further column is a channel (a variable star, a comparison
star, a colour index or an error column). Each channel is drawn in its own
panel; all panels share one vertical scale, so one magnitude step has the same
height in every panel. Up to 1,000,001 rows by 52 channels are held.

Data files
  Lines that begin with a digit, "+", "-", ".", "," or a blank are data lines;
  all other lines are skipped. "." and "," are both decimal points. The token
  "r" marks an absent value. A file "name.log" beside "name" keeps which
  values are present; it is written by every save.

Menus (an item shown grey is not available in this version)
  File (F3)
    &Open (Ctrl+N)            open one or several data files; several files are
                              joined by time, each adding its channels
    reLoad                    read the files of the last Open again
    Add Data                  append the rows of further files
    Import choices...         how tables, survey downloads and FITS light curves
                              are read: time and value columns, band, object,
                              flux, quality mask, time scale, errors
    Time scale...             what the loaded table's times are ("BJD_TDB -
                              2457000", "HJD_UTC", "MJD", "unknown")
    &Save Data As (F2)        write the table with its ".log" and ".lov" files
    Save &Visible Data As (Shift+F2)  write only the rows of the time window
    Save current channel      write time and the cursor channel only
    Save in separate files    one file per channel
    Save Data As Setings      how deleted points are written: "r" or 99.9999
    Open Image                show a picture file in its own window
    Add Fig                   read the files again as further channels
    Open ini File, Save ini File   weights of the comparison stars
    E&xit (F10)               leave; asks whether to save the picture first
  Approximation (F4)          fits, de-trending, nightly means
  For&m (F5)
    Tools (Ctrl+I)            show or hide the tool buttons
    Front Panel (Ctrl+U)      show or hide the top panel
    Down Panel (Ctrl+D)       show or hide the status panel
    Clean                     clear the picture
    Initial (Ctrl+R)          redraw from the start of the data
    Data, Report on file (Ctrl+O)   information windows
  Options (F6)                captions, colour, plot symbol
    Symbol (Ctrl+Y)           the plot symbol; Ctrl+Y is no redo here: the
                              last edit undone comes back with Ctrl+Shift+Z
  View
    Original &Data            the data as read
    D&ifferencies             differences of neighbouring channels
    Single chanel             the cursor channel alone
    Non-Reverse Y &Axis (Ctrl+M)   larger values up instead of down
    left/right edge on cursor, Center on Cursor   move the time window
    Scale axes                type the time window
    Inverse Y-axis for current channel (Ctrl+Alt+M)
    even channel is error     every second channel holds the errors of the one
                              before it; they are drawn as bars
    error bar (else point)    bars, or only their two end points
    error bar setings         remove the points whose error exceeds a limit
    Mark All (Ctrl+A), UnMark All (Ctrl+Alt+A), invert Mark All
    Lines for UnMark channel  unmarked channels as lines instead of circles
  Reduction, Period, Color    comparison stars, periods, colours
  Help (F7)
    General info (F1)         this text
    Rules(Rus) (Ctrl+F1)      the rules of use, in Russian

Doubled shortcuts
  Ctrl+A runs "Mark All" (the View item "All in one" is chosen from the menu).
  Ctrl+R runs "Initial" (the Reduction item "&RUN" is chosen from the menu).

Tool buttons, left to right
  Open, Add Fig, Save picture, Print Figure, Captions, Color, Help, Rules,
  Zoom, Unzoom, Exit, Approximation, Shift view screen left / right.
  Zoom halves the time window around the cursor point, Unzoom doubles it; the
  shift buttons move the window by half its width. The number beside the
  buttons is how many channels are shown (its arrows change it).

Keys
)") + keys.join('\n') +
         QString::fromUtf8(R"(

The mouse on the picture
)") + mouse.join('\n') +
         QString::fromUtf8(R"(

The window title shows the caption of the cursor channel, the data mode
(original data, differencies, single chanel) and the kind of values
(magnitude or flux). The status panel shows the cursor point and how many
points are in the time window.
)");
}

// Takes the same title as GeneralHelpText, so a new title shows in both. This is a condensed text,
// not a line-by-line translation. Captions and key names stay in English, so a search for a
// caption finds it in both functions.
QString RulesText() {
  // A Cyrillic letter takes two bytes in UTF-8, and a Latin-1 reading would turn each into two
  // wrong characters. The file must therefore be saved as UTF-8, and the compiler must keep the
  // literal in that encoding.
  return QString::fromUtf8(base::ProgramTitle) + QString::fromUtf8(R"(- правила пользования

ZET показывает таблицу наблюдений: первый столбец - время (обычно юлианская
дата), каждый следующий столбец - канал (переменная звезда, звезда сравнения,
показатель цвета или ошибки). Каждый канал рисуется на своей панели; все
панели имеют общий вертикальный масштаб.

Файлы данных
  Строка данных начинается с цифры, "+", "-", ".", "," или пробела; остальные
  строки пропускаются. Точка и запятая - десятичные разделители. "r" -
  отсутствующее значение. Файл "имя.log" рядом с данными хранит, какие точки
  есть; он пишется при каждом сохранении.

Меню (серые пункты в этой версии недоступны)
  File (F3): &Open (Ctrl+N) - открыть один или несколько файлов; reLoad -
    перечитать; Add Data - добавить строки; &Save Data As (F2) - сохранить
    таблицу; Save &Visible Data As (Shift+F2) - сохранить видимое окно;
    Save current channel - только текущий канал; Save in separate files -
    каждый канал в свой файл; Save Data As Setings - как писать удалённые
    точки ("r" или 99.9999); Open Image - показать картинку; Add Fig - добавить
    файлы как новые каналы; E&xit (F10) - выход.
  For&m (F5): Tools (Ctrl+I), Front Panel (Ctrl+U), Down Panel (Ctrl+D) -
    показать или скрыть кнопки и панели; Clean - очистить рисунок;
    Initial (Ctrl+R) - перерисовать с начала данных; Data; Report on file
    (Ctrl+O).
  View: Original &Data - исходные данные; D&ifferencies - разности соседних
    каналов; Single chanel - один текущий канал; Non-Reverse Y &Axis (Ctrl+M) -
    направление оси; Scale axes - задать окно по времени; even channel is
    error - каждый второй канал содержит ошибки предыдущего (рисуются
    отрезками); error bar setings - удалить точки с ошибкой больше предела;
    Mark All (Ctrl+A), UnMark All (Ctrl+Alt+A).
  Help (F7): General info (F1), Rules(Rus) (Ctrl+F1).

Двойные сочетания клавиш
  Ctrl+A выполняет "Mark All", Ctrl+R выполняет "Initial".

Кнопки: Open, Add Fig, Save, Print Figure, Captions, Color, Help, Rules, Zoom
  (уменьшить окно вдвое вокруг курсора), Unzoom (увеличить вдвое), Exit,
  Approximation, сдвиг окна влево и вправо на половину ширины. Число рядом
  с кнопками - сколько каналов показано.

Клавиши
  Esc - выход из ZET с вопросом о сохранении данных.
)");
}

}  // namespace zet::app
