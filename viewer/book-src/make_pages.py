# Writes the manual's pages from the texts below (run once; the pages are kept).
import os, html
OUT = os.path.join(os.path.dirname(__file__), '..', 'book')

def page(name, title, body, section=None):
    section = section or name
    text = f"""<html>
<head>
<title>{title} - %{{Product}}</title>
<link rel="stylesheet" href="style.css">
<script src="nav.js"></script>
</head>
<body>
<div class="page" id="{section}Page">
<h1>{title}</h1>
{body.strip()}
</div>
<div class="page nav">
<a href="#" onclick="return turn('prior')">&lt; Previous page</a>
<a href="#" onclick="return turn('next')">Next page &gt;</a>
<a href="contents.htm">Contents</a>
</div>
</body>
</html>
"""
    with open(os.path.join(OUT, name + '.htm'), 'w', encoding='ascii', errors='xmlcharrefreplace') as f:
        f.write(text)

PAGES = []
def add(name, title, body): PAGES.append((name, title, body))

add('welcome', 'Welcome to %{Product}', """
<p>%{Product} evaluates lactate step tests of horses. You run a horse through three to six
steps of rising speed, take a blood sample and the heart rate at the end of each step, and type
the values into the main window. %{Product} fits the lactate curve and the heart-rate line,
draws them on the chart and works out the values a trainer plans with:</p>
<table>
<tr><th>Value</th><th>Meaning</th></tr>
<tr><td>V200</td><td>the speed at which the heart rate reaches 200 beats per minute</td></tr>
<tr><td>V2, V4</td><td>the speeds at which the blood lactate reaches 2 and 4 mmol/l</td></tr>
<tr><td>Hr2, Hr4</td><td>the heart rates at those two speeds</td></tr>
<tr><td>Chosen threshold</td><td>any lactate level or heart rate you pick with the two sliders</td></tr>
<tr><td>Zones</td><td>five heart-rate training zones from the horse's maximum heart rate</td></tr>
</table>
<p>Tests are kept in a test database of your choice, so that a horse's progress over a season can
be compared on one chart and in a history table with the change in per cent. A one-page report with
the chart goes to the printer. Steps can also be taken from Polar heart-rate recordings.</p>
<p>This book is shown by %{Viewer}, the help-book viewer. Turn its pages with the arrows of the
toolbar or the links at the foot of each page; the <span class="caption">Search</span> button finds
every page that holds a word.</p>
<p><a href="testday.htm">Start with a test day</a> to see the whole road once.</p>
""")

add('testday', 'A test day, from the first step to saving', """
<ol>
<li>Start %{Product}. The window opens with the discipline <b>Trav</b> (unit <span class="caption">min/km</span>) chosen.</li>
<li>If you want to compare this test with earlier ones, tick <span class="caption">Freeze curve</span>
<b>before</b> you calculate the first test of the day (see <a href="compare.htm">Comparing tests</a>).</li>
<li>Pick the unit of the discipline you timed in: <span class="caption">min/km</span>, <span class="caption">km/hour</span>,
<span class="caption">met/min</span>, <span class="caption">sec/200m</span> or <span class="caption">Recovery</span>.</li>
<li>Type the horse's name, breed, age, sex, stable and trainer, and its maximum heart rate in
<span class="caption">Max Hr</span>. The training zones appear at once.</li>
<li>Type each step in one row of the grid: lactate, heart rate and speed. A comma typed in a step box becomes a point.</li>
<li>Press <span class="caption">Calculate</span>. The chart shows the lactate curve and the heart-rate line, and
the first row of the history table gets V200, V2, V4, Hr2 and Hr4.</li>
<li>Move the sliders under the chart to read values off the curves; release a slider to mark the chosen threshold.</li>
<li>Press <span class="caption">Print</span> for the one-page report.</li>
<li>Press <span class="caption">Save work</span> to store the test in the current database. Saving clears the
window for the next horse.</li>
</ol>
<div class="tip">Results are never stored: a test loaded from the database is calculated again, so it always
shows the values of the current version of %{Product}.</div>
""")

add('window', 'The main window', """
<p>The window is one working sheet. From the top left:</p>
<ul>
<li><b>Identity fields</b>: Name, Breed, Age, Sex, Stable/Track, Trainer and Max Hr. Under them the five
training zones and, in the row <span class="caption">Recovery</span>, the ranges of the two top zones scaled by the percentage in the box beside <span class="caption">%</span>.</li>
<li><b>Step grid</b>: six rows of lactate (mmol/l), heart rate (b/min) and speed in the unit of the discipline; to its right the five unit options.</li>
<li><b>Calculate threshold</b>: the probe with lactate, heart rate and speed read off the curves, the speed in
four more units, and the buttons <span class="caption">Clear screen</span>, <span class="caption">Calculate</span>,
<span class="caption">Print</span> and <span class="caption">Exit</span>.</li>
<li><b>History table</b> (top right): one row per test with the date, V200, V2, V4, Hr2 and Hr4, and from the
second test on the change in per cent against the first.</li>
<li><b>Search criteria</b>: <span class="caption">Save work</span>, the search fields, the check boxes
<span class="caption">Freeze curve</span>, <span class="caption">Erase work</span> and <span class="caption">Background</span>, the list of found tests and the <span class="caption">Comments</span> box.</li>
<li><b>Chart</b> (bottom right) with the heart-rate slider (<span class="caption">Hr</span>) and the lactate slider (<span class="caption">Lactate</span>) above it.</li>
</ul>
<p>The menu bar holds <span class="caption">Printer</span> (the printer dialog), <span class="caption">Preferences</span>
(Screen, Printer, Only Hr, Adjust frame to background), <span class="caption">Database</span> (List, Create),
<span class="caption">Import</span>, <span class="caption">Background</span>, <span class="caption">Check for updates</span> and <span class="caption">Help</span>, which opens this book.</p>
<p><span class="caption">Exit</span> saves your colours, widths, the chosen database and the import folder in the
settings file <b>def4.txt</b> of the program folder; %{Product} reads them at the next start.</p>
""")

add('steps', 'Disciplines, units and steps', """
<p>The unit option decides how speeds are typed. %{Product} turns them into metres per second by itself every
0.3 seconds and before every calculation.</p>
<table>
<tr><th>Option</th><th>Discipline</th><th>Typed as</th><th>Example</th></tr>
<tr><td>min/km</td><td>Trav</td><td>minutes.seconds per kilometre</td><td>1.45 is 1 minute 45 seconds</td></tr>
<tr><td>km/hour</td><td>Endur</td><td>kilometres per hour</td><td>32.5</td></tr>
<tr><td>met/min</td><td>Rid</td><td>metres per minute</td><td>450</td></tr>
<tr><td>sec/200m</td><td>Galopp</td><td>seconds per 200 metres</td><td>14.2</td></tr>
<tr><td>Recovery</td><td>Recovery</td><td>minutes.seconds after the work</td><td>5.30 is five and a half minutes</td></tr>
</table>
<h2>Typing the steps</h2>
<ul>
<li>Type three to six steps, from the slowest to the fastest. The first empty lactate box ends the test.</li>
<li>Tab moves across a step and then down to the next one.</li>
<li>Lactate is in mmol/l and heart rate in beats per minute.</li>
<li>When you have no lactate values, type <b>0</b> in the first lactate box (or choose Preferences &gt; Only Hr &gt; Yes,
<span class="key">Ctrl+A</span>): %{Product} then fits the heart-rate line only and shows V200. Preferences &gt; Only Hr &gt; No
(<span class="key">Ctrl+S</span>) returns to lactate tests.</li>
</ul>
<h2>Recovery tests</h2>
<p>Choose <span class="caption">Recovery</span> and type the minutes after the work at which you took each sample. The chart then has time
across, and the history table shows the lactate and heart rate at 0, 5, 10 and 20 minutes. The sliders are not used in a recovery test.</p>
""")

add('calculate', 'Calculating a test', """
<p>Press <span class="caption">Calculate</span> when the steps are typed. If no unit option is chosen, %{Product} asks
<span class="msg">Select Speed !</span> first.</p>
<p>%{Product} fits the lactate curve La = e<sup>a&middot;v + b</sup> and the heart-rate line HR = c&middot;v + d to the steps by least
squares, picks the axes from the steps, and draws the grid, the points and both curves.</p>
<h2>The results</h2>
<p>The results land in the first row of the history table, or, while <span class="caption">Freeze curve</span> is ticked,
in the next free row:</p>
<ul>
<li><b>V200</b> in the unit of the discipline, from the heart-rate line;</li>
<li><b>V2</b> and <b>V4</b>, the speeds at 2 and 4 mmol/l, from the lactate curve;</li>
<li><b>Hr2</b> and <b>Hr4</b>, the heart rates at V2 and V4.</li>
</ul>
<p>A value that cannot be worked out (for example a lactate of 0 in a lactate test, or two steps of the same speed
only) leaves its cell empty; an empty cell never holds a value of an earlier test.</p>
<h2>Clear screen</h2>
<p><span class="caption">Clear screen</span> empties the grid, the identity fields, the results and the chart, and unchooses
the unit, so pick the unit again for the next test. It also shows the search list.</p>
""")

add('threshold', 'Reading the curves and the chosen threshold', """
<p>After a calculation the two sliders above the chart read values off the curves:</p>
<ul>
<li>the <span class="caption">Hr</span> slider picks a heart rate from 120 to 240 and shows the speed and lactate at it;</li>
<li>the <span class="caption">Lactate</span> slider picks a lactate level and shows the speed and heart rate at it.</li>
</ul>
<p>The panel <span class="caption">Calculate threshold</span> shows lactate, heart rate and speed (metres per second), and the speed as
pace per kilometre, km/h, metres per minute and seconds per 200 metres. You can also type a heart rate into its box.</p>
<p>When you release a slider, or double-click the heart-rate box, that speed becomes the <b>chosen threshold</b>: the chart is
drawn again with guide lines from the speed to both curves and on to both axes.</p>
<div class="tip">The guide lines of the chosen threshold are drawn in the <b>threshold colour</b> of Preferences &gt; Screen. Its
shipped value equals the chart's background colour, so the lines cannot be seen until you change the threshold colour
(for example to 14, yellow).</div>
<p>The probe works on the test on the chart. While <span class="caption">Freeze curve</span> is ticked the sliders do not read.</p>
""")

add('zones', 'Heart-rate training zones', """
<p>Type the horse's maximum heart rate into <span class="caption">Max Hr</span>. %{Product} divides the range below it into five zones:</p>
<table>
<tr><th>Zone</th><th>Share of the maximum heart rate</th><th>Example for 200</th></tr>
<tr><td>Very light</td><td>50 to 60 %</td><td>100-120</td></tr>
<tr><td>Light</td><td>60 to 70 %</td><td>121-140</td></tr>
<tr><td>Moderate</td><td>70 to 80 %</td><td>141-160</td></tr>
<tr><td>Hard</td><td>80 to 90 %</td><td>161-180</td></tr>
<tr><td>Max</td><td>90 to 100 %</td><td>181-200</td></tr>
</table>
<p>The row <span class="caption">Recovery</span> shows the heart-rate ranges of the two top zones scaled by the percentage you type in
the box beside <span class="caption">%</span>.</p>
<p>The zones change whenever the maximum heart rate changes: when you type it, load a test or import a recording.</p>
""")

add('compare', 'Comparing tests of one horse', """
<p>To keep several tests on one chart:</p>
<ol>
<li>Tick <span class="caption">Freeze curve</span> <b>before the first test</b> is calculated. Ticking or unticking it clears the chart and
starts the history table again at its first row.</li>
<li>Calculate (or load) the first test. Its curves stay on the chart and its results fill the first row.</li>
<li>Calculate or load the next test. All curves are drawn again on one common scale, and its results go into the next row.</li>
</ol>
<p>Up to six tests fill the history table. The per-cent columns show each later test's change against the first one:
they appear for the second test and the tests after it, never for the first. A positive per cent in V200, V2 or V4 means
the horse ran faster at the same heart rate or lactate.</p>
<p>Point at one of the first three step marks of a frozen curve to see its value in a small yellow box.</p>
<p><span class="caption">Print</span> ends the comparison: after the report, <span class="caption">Freeze curve</span> is unticked.</p>
""")

add('database', 'The test database', """
<p>Tests are stored in a test database file (extension <b>.mdb</b>). %{Product} starts with <b>Start.mdb</b> in its
program folder and creates it when it is missing.</p>
<h2>Creating a database</h2>
<p>Database &gt; Create opens a box for the new file's full path, such as <b>/home/anna/horses/stable2024.mdb</b>.
<span class="caption">Create</span> makes the file with its table; an existing file is never overwritten.</p>
<h2>Choosing a database</h2>
<p>Database &gt; List opens the file list: pick the folder, click a file to choose it, double-click to open it and fill the
search list. A file that is not a test database, or a damaged one, is refused with a message and left as it is.
<span class="caption">Erase</span> deletes the chosen file after you confirm.</p>
<h2>Saving a test</h2>
<p><span class="caption">Save work</span> checks that the name and the other identity fields are filled
(<span class="msg">Id data missing!</span> otherwise) and appends the test. After a save the window is cleared for the next
test, ready for the next horse.</p>
<h2>Searching and loading</h2>
<p>The search list appears after <span class="caption">Clear screen</span> or Database &gt; List. Choose the field to search by
(Name, Breed, Age, Sex, Stable, Trainer or Date), pick a value in the list above <span class="caption">Save work</span>, and the tests
that match are listed by name and date. Click a test to load it: %{Product} fills the grid and the identity fields,
chooses the discipline, waits a moment, calculates it and compares it with the tests already frozen.</p>
<h2>Erasing tests</h2>
<p>Tick <span class="caption">Erase work</span>, select the tests in the list and confirm: exactly those tests are deleted.</p>
""")

add('printing', 'The printed report', """
<p><span class="caption">Printer</span> in the menu bar opens the printer dialog: the printer and paper you choose there are what
the next report goes to. Cancel changes nothing.</p>
<p><span class="caption">Print</span> prints one page:</p>
<ul>
<li>the horse's identity and the date at the top;</li>
<li>the comments, up to seven lines;</li>
<li>the steps as typed, and the chosen threshold when the probe holds one;</li>
<li>the history table with the per cents, and the training zones;</li>
<li>the chart, drawn as lines in the colours and widths of Preferences &gt; Printer.</li>
</ul>
<p>After printing, <span class="caption">Freeze curve</span> is unticked and the chart is cleared. If the printer cannot start, %{Product} says so and
keeps the chart, the frozen curves and the history.</p>
""")

add('styles', 'Colours, widths and the background picture', """
<p>Preferences &gt; Screen sets the chart on the screen, Preferences &gt; Printer the chart on paper. Colours are numbers of the
16-colour palette (see <a href="colours.htm">the colour table</a>); widths are in pixels; sizes are in chart units.</p>
<table>
<tr><th>Screen setting</th><th>What it changes</th></tr>
<tr><td>Lactate, Pulse - Curve 1</td><td>colour of the curves of the first test</td></tr>
<tr><td>Lactate, Pulse - Curve 2 - 6</td><td>colour of the curves of later frozen tests</td></tr>
<tr><td>Width</td><td>width of the curves</td></tr>
<tr><td>Circles - Size, Width</td><td>the step marks</td></tr>
<tr><td>Helplines - Width</td><td>the grid</td></tr>
<tr><td>Threshold</td><td>colour of the chosen-threshold guide lines</td></tr>
<tr><td>Background</td><td>the chart's background colour</td></tr>
<tr><td>Tempo axis</td><td>colour of the speed axis ticks</td></tr>
</table>
<p>The swatch beside a colour box shows the colour as you type. Every change is used by the next drawing and is kept at Exit.</p>
<h2>A background picture</h2>
<p><span class="caption">Background</span> in the menu bar shows the bitmap (.bmp) files of a folder. Drag a file onto the chart to make it the
chart's background. Preferences &gt; Adjust frame to background &gt; Yes shows the picture at its own size; No stretches it over the chart.
A saved test remembers its picture, which is looked for in the database's folder.</p>
""")

add('import', 'Importing a Polar recording', """
<p><span class="caption">Import</span> opens the window for Polar heart-rate recordings (<b>.hrm</b> files):</p>
<ol>
<li>Pick the drive, the folder and the recording. %{Product} shows its samples, the sample interval and the time events.</li>
<li>During the test, press the lap button of the monitor at the start and at the end of every step: each pair of time
events is one step. Type the lactate of each step into the recording's lap note (the third line of the lap), or into the grid afterwards.</li>
<li>Press <span class="caption">Extract Polardata</span>. %{Product} takes the heart rate at the end of each step and the average
speed over it, fills three to six steps into the grid with the date and the maximum and resting heart rate, and calculates.</li>
</ol>
<p>A recording with fewer than two time events gives <span class="msg">No Time Events is set !</span>. The recording's note goes into the comments
with the first calculation after the import. The folder you imported from is remembered at Exit.</p>
""")

add('update', 'Updating %{Product}', """
<p><span class="caption">Check for updates</span> asks the update server whether a newer %{Product} is there:
<span class="msg">No updates available !</span>, or <span class="msg">Do you want to update ?</span>.</p>
<p>Yes opens the window <span class="caption">Ftp transfer</span>. Type the password and press <span class="caption">Download</span>; the log
shows each stage of the transfer. %{Product} checks the downloaded file's signature, saves your settings, ends, and the small
program <b>rename</b> puts the new version in place and starts it. A file that does not verify is deleted and nothing is started.</p>
<p>The server addresses and the user name are set once in the file <b>Harvel/update.ini</b> of your configuration folder
(usually <b>~/.config/Harvel/update.ini</b>):</p>
<pre>[General]
WebRoot=https://updates.example.org/harvel
Host=ftp.example.org
User=stable
RemoteFile=/harvel/Harvel</pre>
<p>Until they are set, <span class="caption">Check for updates</span> says so. The password is never stored.</p>
""")

add('questions', 'Questions new users ask', """
<h2>My earlier test disappeared from the chart</h2>
<p>Tick <span class="caption">Freeze curve</span> before you calculate the first test that you want to compare; changing the box clears the chart.</p>
<h2>There are no per cents in the history table</h2>
<p>Per cents compare a test with the first one: they appear from the second frozen test on.</p>
<h2>After Save work the window is empty</h2>
<p>That is intended: the test is stored and the window is ready for the next one. Load it again from the search list.</p>
<h2>I cannot see the search list</h2>
<p>It appears after <span class="caption">Clear screen</span> or Database &gt; List.</p>
<h2>Releasing a slider draws no lines</h2>
<p>The chosen-threshold lines are drawn in the threshold colour, which starts equal to the chart's background. Change the threshold
colour under Preferences &gt; Screen.</p>
<h2>Calculate says "Select Speed !"</h2>
<p>Choose the unit option of the discipline; Clear screen unchooses it.</p>
""")

add('colours', 'The colour numbers', """
<p>Colour boxes take a number from 0 to 15:</p>
<table>
<tr><th>No.</th><th>Colour</th><th></th><th>No.</th><th>Colour</th><th></th></tr>
""" + "".join(
    f"<tr><td>{i}</td><td>{n}</td><td><span class=\"swatch\" style=\"background:{c}\"></span></td>"
    f"<td>{i+8}</td><td>{n2}</td><td><span class=\"swatch\" style=\"background:{c2}\"></span></td></tr>\n"
    for i, (n, c, n2, c2) in enumerate([
        ("black", "#000000", "grey", "#808080"), ("dark blue", "#000080", "blue", "#0000ff"),
        ("dark green", "#008000", "green", "#00ff00"), ("dark cyan", "#008080", "cyan", "#00ffff"),
        ("dark red", "#800000", "light red", "#ff0000"), ("dark magenta", "#800080", "magenta", "#ff00ff"),
        ("dark yellow", "#808000", "yellow", "#ffff00"), ("light grey", "#c0c0c0", "white", "#ffffff")])) + """
</table>
""")

for name, title, body in PAGES:
    page(name, title, body)

contents = "<ul>\n" + "".join(f'<li><a href="{n}.htm">{t}</a></li>\n' for n, t, _ in PAGES) + "</ul>\n"
page('contents', 'Contents', '<p>The pages of this book, in reading order:</p>\n' + contents)
