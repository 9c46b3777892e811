<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>kez::BatchStore</name>
    <message>
        <source>The database gave no id for the new batch.</source>
        <translation>The database gave no id for the new batch.</translation>
    </message>
</context>
<context>
    <name>kez::BenchPairing</name>
    <message>
        <source>The first test bench did not answer. Close this window and open the second bench again from the first bench&apos;s menu.</source>
        <translation>The first test bench did not answer. Close this window and open the second bench again from the first bench&apos;s menu.</translation>
    </message>
</context>
<context>
    <name>kez::ClientHistoryStrip</name>
    <message>
        <source>Last Tests</source>
        <translation>Last Tests</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>RT Ave</source>
        <translation>RT Ave</translation>
    </message>
    <message>
        <source>Hits</source>
        <translation>Hits</translation>
    </message>
    <message>
        <source>Choose a client and a protocol to see their last tests here.</source>
        <translation>Choose a client and a protocol to see their last tests here.</translation>
    </message>
    <message>
        <source>No database: no history.</source>
        <translation>No database: no history.</translation>
    </message>
    <message>
        <source>The last tests could not be read.</source>
        <translation>The last tests could not be read.</translation>
    </message>
    <message>
        <source>No tests of this protocol yet.</source>
        <translation>No tests of this protocol yet.</translation>
    </message>
    <message>
        <source>Test %1 of %2</source>
        <translation>Test %1 of %2</translation>
    </message>
    <message>
        <source>No baseline yet: tests of a testing program and tests without hits do not count.</source>
        <translation>No baseline yet: tests of a testing program and tests without hits do not count.</translation>
    </message>
</context>
<context>
    <name>kez::ClientValidation</name>
    <message>
        <source>First Name not entered</source>
        <translation>First Name not entered</translation>
    </message>
    <message>
        <source>The &apos;First Name&apos; field is required to add a new user: please enter the first name (given name) of the user and try again.</source>
        <translation>The &apos;First Name&apos; field is required to add a new user: please enter the first name (given name) of the user and try again.</translation>
    </message>
    <message>
        <source>Last Name not entered</source>
        <translation>Last Name not entered</translation>
    </message>
    <message>
        <source>The &apos;Last Name&apos; field is required to add a new user: please enter the last name (family name) of the user and try again.</source>
        <translation>The &apos;Last Name&apos; field is required to add a new user: please enter the last name (family name) of the user and try again.</translation>
    </message>
    <message>
        <source>Objective not selected</source>
        <translation>Objective not selected</translation>
    </message>
    <message>
        <source>The &apos;Objective&apos; field is required to add a new user: please select the objective (purpose for using the KEZ) and try again.</source>
        <translation>The &apos;Objective&apos; field is required to add a new user: please select the objective (purpose for using the KEZ) and try again.</translation>
    </message>
</context>
<context>
    <name>kez::ColourSelection</name>
    <message>
        <source>Light Intensity %1%</source>
        <translation>Light Intensity %1%</translation>
    </message>
    <message>
        <source>Light Intensity</source>
        <translation>Light Intensity</translation>
    </message>
</context>
<context>
    <name>kez::CpuLatencyRequest</name>
    <message>
        <source>%1 could not be opened (%2): run as root or join the group the udev rule grants it to</source>
        <translation>%1 could not be opened (%2): run as root or join the group the udev rule grants it to</translation>
    </message>
    <message>
        <source>%1 could not be opened (%2)</source>
        <translation>%1 could not be opened (%2)</translation>
    </message>
    <message>
        <source>%1 refused the request (%2)</source>
        <translation>%1 refused the request (%2)</translation>
    </message>
    <message>
        <source>held through %1</source>
        <translation>held through %1</translation>
    </message>
</context>
<context>
    <name>kez::CueSounds</name>
    <message>
        <source>No sound output could be opened. The trainer runs on without sound cues; check the speakers or the sound settings of the computer and start the trainer again to hear them.</source>
        <translation>No sound output could be opened. The trainer runs on without sound cues; check the speakers or the sound settings of the computer and start the trainer again to hear them.</translation>
    </message>
    <message>
        <source>KEZ Sound</source>
        <translation>KEZ Sound</translation>
    </message>
</context>
<context>
    <name>kez::Database</name>
    <message>
        <source>%1: the database file %2 is damaged. Restore it from a backup; do not install a new one over it, that would lose this station&apos;s tests.</source>
        <translation>%1: the database file %2 is damaged. Restore it from a backup; do not install a new one over it, that would lose this station&apos;s tests.</translation>
    </message>
    <message>
        <source>%1: the database file %2 cannot be used; check that it may be read and written and that its disk is mounted.</source>
        <translation>%1: the database file %2 cannot be used; check that it may be read and written and that its disk is mounted.</translation>
    </message>
    <message>
        <source>The database file %1 does not exist; install it with kezctl install-db.</source>
        <translation>The database file %1 does not exist; install it with kezctl install-db.</translation>
    </message>
    <message>
        <source>The PostgreSQL driver of Qt is not installed (Debian package libqt6sql6-psql).</source>
        <translation>The PostgreSQL driver of Qt is not installed (Debian package libqt6sql6-psql).</translation>
    </message>
    <message>
        <source>Cannot reach the database server (%1, from %2): %3</source>
        <translation>Cannot reach the database server (%1, from %2): %3</translation>
    </message>
    <message>
        <source>The database server could not be read: %1</source>
        <translation>The database server could not be read: %1</translation>
    </message>
    <message>
        <source>The server database (%1) has no trainer tables yet; install them with kezctl install-db --server.</source>
        <translation>The server database (%1) has no trainer tables yet; install them with kezctl install-db --server.</translation>
    </message>
    <message>
        <source>The database file %1 is in use by another program that holds it locked; try again when that program has finished (the file is not harmed).</source>
        <translation>The database file %1 is in use by another program that holds it locked; try again when that program has finished (the file is not harmed).</translation>
    </message>
    <message>
        <source>%1: the file %2 is not a database the trainer can read: it is damaged, or another file was put at its place. If it holds this station&apos;s tests, restore it from a backup; otherwise move it away, and a new database can be made there. Do not install a new one over it, that would lose this station&apos;s tests.</source>
        <translation>%1: the file %2 is not a database the trainer can read: it is damaged, or another file was put at its place. If it holds this station&apos;s tests, restore it from a backup; otherwise move it away, and a new database can be made there. Do not install a new one over it, that would lose this station&apos;s tests.</translation>
    </message>
</context>
<context>
    <name>kez::DatabaseServerConfig</name>
    <message>
        <source>&apos;%1&apos; is not key=value</source>
        <translation>&apos;%1&apos; is not key=value</translation>
    </message>
    <message>
        <source>the value of &apos;%1&apos; has no closing quote</source>
        <translation>the value of &apos;%1&apos; has no closing quote</translation>
    </message>
    <message>
        <source>Cannot read the database server file %1: %2</source>
        <translation>Cannot read the database server file %1: %2</translation>
    </message>
    <message>
        <source>The database server configuration %1 cannot be used: %2.</source>
        <translation>The database server configuration %1 cannot be used: %2.</translation>
    </message>
    <message>
        <source>it holds a password; keep the password in ~/.pgpass (or the file PGPASSFILE names) or in the server&apos;s service file instead</source>
        <translation>it holds a password; keep the password in ~/.pgpass (or the file PGPASSFILE names) or in the server&apos;s service file instead</translation>
    </message>
    <message>
        <source>the station name contains &apos;;&apos;</source>
        <translation>the station name contains &apos;;&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a connection setting the trainer takes (it takes %2 and station)</source>
        <translation>&apos;%1&apos; is not a connection setting the trainer takes (it takes %2 and station)</translation>
    </message>
    <message>
        <source>the value of &apos;%1&apos; contains &apos;;&apos;</source>
        <translation>the value of &apos;%1&apos; contains &apos;;&apos;</translation>
    </message>
    <message>
        <source>it names no server (give at least host, dbname or service)</source>
        <translation>it names no server (give at least host, dbname or service)</translation>
    </message>
</context>
<context>
    <name>kez::DesignDialogBoxes</name>
    <message>
        <source>Protocol Not Saved!</source>
        <translation>Protocol Not Saved!</translation>
    </message>
    <message>
        <source>The protocol is not saved! Do you want to save it?</source>
        <translation>The protocol is not saved! Do you want to save it?</translation>
    </message>
    <message>
        <source>Import .KZP Protocol</source>
        <translation>Import .KZP Protocol</translation>
    </message>
    <message>
        <source>KEZ protocol files (*.kzp)</source>
        <translation>KEZ protocol files (*.kzp)</translation>
    </message>
</context>
<context>
    <name>kez::DialogReportPrinter</name>
    <message>
        <source>The printer could not start the job. Check that it is ready and try again.</source>
        <translation>The printer could not start the job. Check that it is ready and try again.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Drawing &quot;%1&quot; ...</source>
        <translation>Drawing &quot;%1&quot; ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancelling the printing ...</source>
        <translation>Cancelling the printing ...</translation>
    </message>
    <message>
        <source>%1 of %2 pages printed</source>
        <translation>%1 of %2 pages printed</translation>
    </message>
    <message>
        <source>The printing was cancelled; nothing was sent to the printer.</source>
        <translation>The printing was cancelled; nothing was sent to the printer.</translation>
    </message>
    <message>
        <source>The printing was cancelled; &quot;%1&quot; was not written.</source>
        <translation>The printing was cancelled; &quot;%1&quot; was not written.</translation>
    </message>
</context>
<context>
    <name>kez::ExportProgress</name>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 of %2 files written</source>
        <translation>%1 of %2 files written</translation>
    </message>
    <message>
        <source>%1 of %2 rows written</source>
        <translation>%1 of %2 rows written</translation>
    </message>
    <message>
        <source>Cancelling the export ...</source>
        <translation>Cancelling the export ...</translation>
    </message>
</context>
<context>
    <name>kez::FieldDiagram</name>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1 miss</source>
        <translation>%1 miss</translation>
    </message>
    <message>
        <source>Left - Right</source>
        <translation>Left - Right</translation>
    </message>
    <message>
        <source>Upper - Lower</source>
        <translation>Upper - Lower</translation>
    </message>
    <message>
        <source>Quadrants</source>
        <translation>Quadrants</translation>
    </message>
    <message>
        <source>Rings (centre to edge)</source>
        <translation>Rings (centre to edge)</translation>
    </message>
    <message>
        <source>%1: %2, %3 miss</source>
        <translation>%1: %2, %3 miss</translation>
    </message>
    <message>
        <source>left slower by %1 ms (97.5% %2 to %3): clear</source>
        <translation>left slower by %1 ms (97.5% %2 to %3): clear</translation>
    </message>
    <message>
        <source>right slower by %1 ms (97.5% %2 to %3): clear</source>
        <translation>right slower by %1 ms (97.5% %2 to %3): clear</translation>
    </message>
    <message>
        <source>possibly left slower by %1 ms (97.5% %2 to %3)</source>
        <translation>possibly left slower by %1 ms (97.5% %2 to %3)</translation>
    </message>
    <message>
        <source>possibly right slower by %1 ms (97.5% %2 to %3)</source>
        <translation>possibly right slower by %1 ms (97.5% %2 to %3)</translation>
    </message>
    <message>
        <source>left - right %1 ms (97.5% %2 to %3)</source>
        <translation>left - right %1 ms (97.5% %2 to %3)</translation>
    </message>
    <message>
        <source>left - right: too few hits (%1 left, %2 right; %3 each needed)</source>
        <translation>left - right: too few hits (%1 left, %2 right; %3 each needed)</translation>
    </message>
    <message>
        <source>more misses on the left (%1 of %2 against %3 of %4, p %5)</source>
        <translation>more misses on the left (%1 of %2 against %3 of %4, p %5)</translation>
    </message>
    <message>
        <source>more misses on the right (%1 of %2 against %3 of %4, p %5)</source>
        <translation>more misses on the right (%1 of %2 against %3 of %4, p %5)</translation>
    </message>
    <message>
        <source>upper slower by %1 ms (97.5% %2 to %3): clear</source>
        <translation>upper slower by %1 ms (97.5% %2 to %3): clear</translation>
    </message>
    <message>
        <source>lower slower by %1 ms (97.5% %2 to %3): clear</source>
        <translation>lower slower by %1 ms (97.5% %2 to %3): clear</translation>
    </message>
    <message>
        <source>possibly upper slower by %1 ms (97.5% %2 to %3)</source>
        <translation>possibly upper slower by %1 ms (97.5% %2 to %3)</translation>
    </message>
    <message>
        <source>possibly lower slower by %1 ms (97.5% %2 to %3)</source>
        <translation>possibly lower slower by %1 ms (97.5% %2 to %3)</translation>
    </message>
    <message>
        <source>upper - lower %1 ms (97.5% %2 to %3)</source>
        <translation>upper - lower %1 ms (97.5% %2 to %3)</translation>
    </message>
    <message>
        <source>upper - lower: too few hits (%1 upper, %2 lower; %3 each needed)</source>
        <translation>upper - lower: too few hits (%1 upper, %2 lower; %3 each needed)</translation>
    </message>
    <message>
        <source>more misses in the upper half (%1 of %2 against %3 of %4, p %5)</source>
        <translation>more misses in the upper half (%1 of %2 against %3 of %4, p %5)</translation>
    </message>
    <message>
        <source>more misses in the lower half (%1 of %2 against %3 of %4, p %5)</source>
        <translation>more misses in the lower half (%1 of %2 against %3 of %4, p %5)</translation>
    </message>
    <message>
        <source>edge slower than centre by %1 ms (95% %2 to %3): clear</source>
        <translation>edge slower than centre by %1 ms (95% %2 to %3): clear</translation>
    </message>
    <message>
        <source>centre slower than edge by %1 ms (95% %2 to %3): clear</source>
        <translation>centre slower than edge by %1 ms (95% %2 to %3): clear</translation>
    </message>
    <message>
        <source>possibly edge slower than centre by %1 ms (95% %2 to %3)</source>
        <translation>possibly edge slower than centre by %1 ms (95% %2 to %3)</translation>
    </message>
    <message>
        <source>possibly centre slower than edge by %1 ms (95% %2 to %3)</source>
        <translation>possibly centre slower than edge by %1 ms (95% %2 to %3)</translation>
    </message>
    <message>
        <source>edge - centre %1 ms (95% %2 to %3)</source>
        <translation>edge - centre %1 ms (95% %2 to %3)</translation>
    </message>
    <message>
        <source>ring trend: needs %1 rings with 2 hits each (%2 here)</source>
        <translation>ring trend: needs %1 rings with 2 hits each (%2 here)</translation>
    </message>
    <message>
        <source>the lights of this protocol do not separate left from upper: no side figures</source>
        <translation>the lights of this protocol do not separate left from upper: no side figures</translation>
    </message>
    <message>
        <source>times include the reach from the previous light</source>
        <translation>times include the reach from the previous light</translation>
    </message>
</context>
<context>
    <name>kez::InterfaceTranslation</name>
    <message>
        <source>en</source>
        <extracomment>The code of the language this translation is in, as the translation files are named.</extracomment>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>kez::PanelDetector</name>
    <message>
        <source>KEZ Not Connected</source>
        <translation>KEZ Not Connected</translation>
    </message>
    <message>
        <source>KEZ %1 Connected ID:%2</source>
        <translation>KEZ %1 Connected ID:%2</translation>
    </message>
    <message>
        <source>KEZ %1 Connected</source>
        <translation>KEZ %1 Connected</translation>
    </message>
    <message>
        <source>KEZ Panel In Test Mode!</source>
        <translation>KEZ Panel In Test Mode!</translation>
    </message>
    <message>
        <source>When the diagnostics are done, take the KEZ panel out of test mode with the switches on the panel, then click OK to go on.</source>
        <translation>When the diagnostics are done, take the KEZ panel out of test mode with the switches on the panel, then click OK to go on.</translation>
    </message>
</context>
<context>
    <name>kez::PeerLink</name>
    <message>
        <source>The other test bench has closed; the benches are no longer linked.</source>
        <translation>The other test bench has closed; the benches are no longer linked.</translation>
    </message>
    <message>
        <source>The other test bench stopped answering; the benches are no longer linked.</source>
        <translation>The other test bench stopped answering; the benches are no longer linked.</translation>
    </message>
    <message>
        <source>The other test bench did not carry out a command in time; the benches are no longer linked.</source>
        <translation>The other test bench did not carry out a command in time; the benches are no longer linked.</translation>
    </message>
    <message>
        <source>The other test bench sent data this program does not understand; the benches are no longer linked.</source>
        <translation>The other test bench sent data this program does not understand; the benches are no longer linked.</translation>
    </message>
    <message>
        <source>The other test bench sent far more data than a test bench sends; the benches are no longer linked.</source>
        <translation>The other test bench sent far more data than a test bench sends; the benches are no longer linked.</translation>
    </message>
    <message>
        <source>The link to the other test bench was closed.</source>
        <translation>The link to the other test bench was closed.</translation>
    </message>
    <message>
        <source>No first test bench answers on channel &quot;%1&quot; (%2). Close this window and open the second bench again from the first bench&apos;s menu.</source>
        <translation>No first test bench answers on channel &quot;%1&quot; (%2). Close this window and open the second bench again from the first bench&apos;s menu.</translation>
    </message>
    <message>
        <source>Channel &quot;%1&quot; belongs to another user; this bench will not link to it.</source>
        <translation>Channel &quot;%1&quot; belongs to another user; this bench will not link to it.</translation>
    </message>
</context>
<context>
    <name>kez::PeerListener</name>
    <message>
        <source>The channel for a second test bench could not be opened (%1); the second bench is not available in this session.</source>
        <translation>The channel for a second test bench could not be opened (%1); the second bench is not available in this session.</translation>
    </message>
</context>
<context>
    <name>kez::ProgramStanding</name>
    <message>
        <source>Next: run %1 after a %2 s rest</source>
        <translation>Next: run %1 after a %2 s rest</translation>
    </message>
    <message>
        <source>Stage 1 of 2: Proaction</source>
        <translation>Stage 1 of 2: Proaction</translation>
    </message>
    <message>
        <source>Average of runs %1 to %2: %3 ms</source>
        <translation>Average of runs %1 to %2: %3 ms</translation>
    </message>
    <message>
        <source>Next: the Proaction result</source>
        <translation>Next: the Proaction result</translation>
    </message>
    <message>
        <source>Run %1 / %2: counts toward the average</source>
        <translation>Run %1 / %2: counts toward the average</translation>
    </message>
    <message>
        <source>Run %1 / %2: practice, not counted</source>
        <translation>Run %1 / %2: practice, not counted</translation>
    </message>
    <message>
        <source>Next: run %1 starts in a moment</source>
        <translation>Next: run %1 starts in a moment</translation>
    </message>
    <message>
        <source>Stage 2 of 2: Reaction</source>
        <translation>Stage 2 of 2: Reaction</translation>
    </message>
    <message>
        <source>Block %1 at %2 ms</source>
        <translation>Block %1 at %2 ms</translation>
    </message>
    <message>
        <source>Next: run 1 when the countdown ends</source>
        <translation>Next: run 1 when the countdown ends</translation>
    </message>
    <message>
        <source>Block %1 passed at %2 ms</source>
        <translation>Block %1 passed at %2 ms</translation>
    </message>
    <message>
        <source>Block %1 not passed at %2 ms</source>
        <translation>Block %1 not passed at %2 ms</translation>
    </message>
    <message>
        <source>Next: a countdown, then block %1 at %2 ms</source>
        <translation>Next: a countdown, then block %1 at %2 ms</translation>
    </message>
    <message>
        <source>Threshold: %1 ms</source>
        <translation>Threshold: %1 ms</translation>
    </message>
    <message>
        <source>No interval was passed</source>
        <translation>No interval was passed</translation>
    </message>
    <message>
        <source>Next: the Reaction result</source>
        <translation>Next: the Reaction result</translation>
    </message>
    <message>
        <source>Next: this run decides the block</source>
        <translation>Next: this run decides the block</translation>
    </message>
    <message>
        <source>Next: this run may decide the block</source>
        <translation>Next: this run may decide the block</translation>
    </message>
    <message>
        <source>Block %1, run %2 of up to %3: %4 of %5 passed at %6 ms</source>
        <translation>Block %1, run %2 of up to %3: %4 of %5 passed at %6 ms</translation>
    </message>
</context>
<context>
    <name>kez::ProgramStandingPanel</name>
    <message>
        <source>Testing Program</source>
        <translation>Testing Program</translation>
    </message>
</context>
<context>
    <name>kez::ProgressSummary</name>
    <message>
        <source>First average response time</source>
        <translation>First average response time</translation>
    </message>
    <message>
        <source>Last average response time</source>
        <translation>Last average response time</translation>
    </message>
    <message>
        <source>First average response time %1mS</source>
        <translation>First average response time %1mS</translation>
    </message>
    <message>
        <source>Last average response time %1mS</source>
        <translation>Last average response time %1mS</translation>
    </message>
    <message>
        <source>Tick the tests of one protocol to see left - right over time.</source>
        <translation>Tick the tests of one protocol to see left - right over time.</translation>
    </message>
    <message>
        <source>Left - right over time needs the tests of one protocol: tick only those.</source>
        <translation>Left - right over time needs the tests of one protocol: tick only those.</translation>
    </message>
    <message>
        <source>+%1 ms left slower</source>
        <translation>+%1 ms left slower</translation>
    </message>
    <message>
        <source>-%1 ms right slower</source>
        <translation>-%1 ms right slower</translation>
    </message>
    <message>
        <source>speed +%1 % since the first ticked test (%2 → %3 ms)</source>
        <translation>speed +%1 % since the first ticked test (%2 → %3 ms)</translation>
    </message>
    <message>
        <source>slower by %1 % since the first ticked test (%2 → %3 ms)</source>
        <translation>slower by %1 % since the first ticked test (%2 → %3 ms)</translation>
    </message>
    <message>
        <source>no change since the first ticked test (%1 → %2 ms)</source>
        <translation>no change since the first ticked test (%1 → %2 ms)</translation>
    </message>
</context>
<context>
    <name>kez::ProtocolChooser</name>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>kez::ProtocolDesign</name>
    <message>
        <source>Grid Full</source>
        <translation>Grid Full</translation>
    </message>
    <message>
        <source>The grid is full; try another option.</source>
        <translation>The grid is full; try another option.</translation>
    </message>
    <message>
        <source>Light Intensity %1%</source>
        <translation>Light Intensity %1%</translation>
    </message>
</context>
<context>
    <name>kez::ProtocolFile</name>
    <message>
        <source>%1, line %2: %3 %4 of the file&apos;s steps were read; the import stopped.</source>
        <translation>%1, line %2: %3 %4 of the file&apos;s steps were read; the import stopped.</translation>
    </message>
    <message>
        <source>the file is empty; it must start with the number of description lines.</source>
        <translation>the file is empty; it must start with the number of description lines.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not the number of description lines plus one (1 or more).</source>
        <translation>&apos;%1&apos; is not the number of description lines plus one (1 or more).</translation>
    </message>
    <message>
        <source>the file ends before the step count expected on line %1.</source>
        <translation>the file ends before the step count expected on line %1.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a step count.</source>
        <translation>&apos;%1&apos; is not a step count.</translation>
    </message>
    <message>
        <source>the file announces %1 steps; a protocol file holds at most 9,999 steps. Split it into shorter protocols.</source>
        <translation>the file announces %1 steps; a protocol file holds at most 9,999 steps. Split it into shorter protocols.</translation>
    </message>
    <message>
        <source>the file announces %1 steps but ends early.</source>
        <translation>the file announces %1 steps but ends early.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a step (Q,L or NQ,L).</source>
        <translation>&apos;%1&apos; is not a step (Q,L or NQ,L).</translation>
    </message>
    <message>
        <source>light %1,%2 is not on this panel (%3).</source>
        <translation>light %1,%2 is not on this panel (%3).</translation>
    </message>
    <message>
        <source>Cannot open the protocol file %1: %2.</source>
        <translation>Cannot open the protocol file %1: %2.</translation>
    </message>
    <message>
        <source>the file is UTF-16 text; save it as UTF-8 (or in the Chinese 8-bit code page) and import it again.</source>
        <translation>the file is UTF-16 text; save it as UTF-8 (or in the Chinese 8-bit code page) and import it again.</translation>
    </message>
    <message>
        <source>the file is larger than %1 MB; a protocol file of 9,999 steps and a 64 KB description is far smaller.</source>
        <translation>the file is larger than %1 MB; a protocol file of 9,999 steps and a 64 KB description is far smaller.</translation>
    </message>
    <message>
        <source>the description lines from line 2 on hold more than %1 characters; a protocol&apos;s description is at most 64 KB.</source>
        <translation>the description lines from line 2 on hold more than %1 characters; a protocol&apos;s description is at most 64 KB.</translation>
    </message>
    <message>
        <source>the name is %1 characters long; a protocol&apos;s name is at most %2 characters.</source>
        <translation>the name is %1 characters long; a protocol&apos;s name is at most %2 characters.</translation>
    </message>
    <message>
        <source>the description takes %1 bytes; a protocol&apos;s description is at most %2 bytes (64 KB).</source>
        <translation>the description takes %1 bytes; a protocol&apos;s description is at most %2 bytes (64 KB).</translation>
    </message>
    <message>
        <source>the file announces %1 steps but holds %2 step lines; correct the step count on line %3 (the number of steps plus one) or remove the lines after the last step.</source>
        <translation>the file announces %1 steps but holds %2 step lines; correct the step count on line %3 (the number of steps plus one) or remove the lines after the last step.</translation>
    </message>
    <message>
        <source>Cannot read the protocol file %1: %2.</source>
        <translation>Cannot read the protocol file %1: %2.</translation>
    </message>
    <message>
        <source>the file is UTF-32 text; save it as UTF-8 (or in the Chinese 8-bit code page) and import it again.</source>
        <translation>the file is UTF-32 text; save it as UTF-8 (or in the Chinese 8-bit code page) and import it again.</translation>
    </message>
</context>
<context>
    <name>kez::ProtocolFileHeader</name>
    <message>
        <source>80-light</source>
        <translation>80-light</translation>
    </message>
    <message>
        <source>upright 32-light</source>
        <translation>upright 32-light</translation>
    </message>
    <message>
        <source>landscape 32-light</source>
        <translation>landscape 32-light</translation>
    </message>
    <message>
        <source>a panel type is 0, 1 or 2</source>
        <translation>a panel type is 0, 1 or 2</translation>
    </message>
    <message>
        <source>a mode is 0..7</source>
        <translation>a mode is 0..7</translation>
    </message>
    <message>
        <source>an interval is 100..9990 ms</source>
        <translation>an interval is 100..9990 ms</translation>
    </message>
    <message>
        <source>a random range is MIN-MAX, each 100..9990 ms, MIN not above MAX</source>
        <translation>a random range is MIN-MAX, each 100..9990 ms, MIN not above MAX</translation>
    </message>
    <message>
        <source>an intensity is 1..10</source>
        <translation>an intensity is 1..10</translation>
    </message>
    <message>
        <source>a colour is a code 0..4 and two colour values</source>
        <translation>a colour is a code 0..4 and two colour values</translation>
    </message>
    <message>
        <source>an adjacency is X Y, each -2..2</source>
        <translation>an adjacency is X Y, each -2..2</translation>
    </message>
    <message>
        <source>%1, line %2: &apos;%3&apos; was not read as a setting (%4); it stays in the description.</source>
        <translation>%1, line %2: &apos;%3&apos; was not read as a setting (%4); it stays in the description.</translation>
    </message>
    <message>
        <source>%1 is a protocol for the %2 panel; this design bench lays out the %3 panel, on which its steps would name other lights. Nothing was imported: import the file on a bench with the %2 panel.</source>
        <translation>%1 is a protocol for the %2 panel; this design bench lays out the %3 panel, on which its steps would name other lights. Nothing was imported: import the file on a bench with the %2 panel.</translation>
    </message>
</context>
<context>
    <name>kez::ProtocolStore</name>
    <message>
        <source>The protocol has no name. Give it a name and save again.</source>
        <translation>The protocol has no name. Give it a name and save again.</translation>
    </message>
    <message>
        <source>Panel type %1 is not 0 (80 lights), 1 (32 upright) or 2 (32 on its side).</source>
        <translation>Panel type %1 is not 0 (80 lights), 1 (32 upright) or 2 (32 on its side).</translation>
    </message>
    <message>
        <source>The protocol has no steps. Add lights to the sequence and save again.</source>
        <translation>The protocol has no steps. Add lights to the sequence and save again.</translation>
    </message>
    <message>
        <source>Mode %1 is not a test mode (0..7).</source>
        <translation>Mode %1 is not a test mode (0..7).</translation>
    </message>
    <message>
        <source>Light %1,%2 is not on this panel type.</source>
        <translation>Light %1,%2 is not on this panel type.</translation>
    </message>
    <message>
        <source>The protocol has no-go steps (N%1,%2) but its mode is not a Go/No-Go mode. Choose Reactive Go No-Go (6) or Reactive Random Go No-Go (7).</source>
        <translation>The protocol has no-go steps (N%1,%2) but its mode is not a Go/No-Go mode. Choose Reactive Go No-Go (6) or Reactive Random Go No-Go (7).</translation>
    </message>
    <message>
        <source>Intervals must be 100..9990 ms.</source>
        <translation>Intervals must be 100..9990 ms.</translation>
    </message>
    <message>
        <source>The intensity must be 1..10.</source>
        <translation>The intensity must be 1..10.</translation>
    </message>
    <message>
        <source>Colour codes must be 0..4.</source>
        <translation>Colour codes must be 0..4.</translation>
    </message>
    <message>
        <source>The go and no-go colours may not be the same basic colour.</source>
        <translation>The go and no-go colours may not be the same basic colour.</translation>
    </message>
    <message>
        <source>The adjacent-light offset must be -2..2.</source>
        <translation>The adjacent-light offset must be -2..2.</translation>
    </message>
    <message>
        <source>Adjacent-light offset X:0, Y:0 pairs every light with itself, and mode %1 lights two lights at a time. Choose another offset.</source>
        <translation>Adjacent-light offset X:0, Y:0 pairs every light with itself, and mode %1 lights two lights at a time. Choose another offset.</translation>
    </message>
    <message>
        <source>Random interval: the minimum %1 ms is above the maximum %2 ms, and mode %3 draws its intervals from that range. Make the minimum at most the maximum.</source>
        <translation>Random interval: the minimum %1 ms is above the maximum %2 ms, and mode %3 draws its intervals from that range. Make the minimum at most the maximum.</translation>
    </message>
    <message>
        <source>There is no protocol %1.</source>
        <translation>There is no protocol %1.</translation>
    </message>
    <message>
        <source>The name is %1 characters long; a protocol&apos;s name is at most %2 characters. Shorten it and save again.</source>
        <translation>The name is %1 characters long; a protocol&apos;s name is at most %2 characters. Shorten it and save again.</translation>
    </message>
    <message>
        <source>The description takes %1 bytes; a protocol&apos;s description is at most %2 bytes (64 KB). Shorten it and save again.</source>
        <translation>The description takes %1 bytes; a protocol&apos;s description is at most %2 bytes (64 KB). Shorten it and save again.</translation>
    </message>
</context>
<context>
    <name>kez::QtExportDialogs</name>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV Files (*.csv)</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>The result file already exists. Overwrite it?</source>
        <translation>The result file already exists. Overwrite it?</translation>
    </message>
</context>
<context>
    <name>kez::RealChange</name>
    <message>
        <source>Test %1 is not in the series of client %2 on protocol %3, so it cannot be part of the baseline.</source>
        <translation>Test %1 is not in the series of client %2 on protocol %3, so it cannot be part of the baseline.</translation>
    </message>
    <message>
        <source>The baseline has settled</source>
        <translation>The baseline has settled</translation>
    </message>
    <message>
        <source>The baseline is still moving</source>
        <translation>The baseline is still moving</translation>
    </message>
    <message>
        <source>not enough tests (%1)</source>
        <translation>not enough tests (%1)</translation>
    </message>
    <message>
        <source>real change</source>
        <translation>real change</translation>
    </message>
    <message>
        <source>within normal variation</source>
        <translation>within normal variation</translation>
    </message>
    <message>
        <source>Baseline: %1 ms (mean of tests %2)</source>
        <translation>Baseline: %1 ms (mean of tests %2)</translation>
    </message>
    <message>
        <source>Normal variation: %1 to %2 ms</source>
        <translation>Normal variation: %1 to %2 ms</translation>
    </message>
    <message>
        <source>Not in a series: the protocol was changed on the bench</source>
        <translation>Not in a series: the protocol was changed on the bench</translation>
    </message>
    <message>
        <source>Not in a series: a test of a testing program</source>
        <translation>Not in a series: a test of a testing program</translation>
    </message>
    <message>
        <source>Not in a series: the test has no RT Ave</source>
        <translation>Not in a series: the test has no RT Ave</translation>
    </message>
    <message>
        <source>too few clients for norms (%1)</source>
        <translation>too few clients for norms (%1)</translation>
    </message>
    <message>
        <source>Clinic norms (n = %1): P10 %2 ms, P25 %3 ms, P50 %4 ms, P75 %5 ms, P90 %6 ms</source>
        <translation>Clinic norms (n = %1): P10 %2 ms, P25 %3 ms, P50 %4 ms, P75 %5 ms, P90 %6 ms</translation>
    </message>
    <message>
        <source>no change (0 ms)</source>
        <translation>no change (0 ms)</translation>
    </message>
    <message>
        <source>faster by %1 ms</source>
        <translation>faster by %1 ms</translation>
    </message>
    <message>
        <source>faster by %1 ms (%2 %)</source>
        <translation>faster by %1 ms (%2 %)</translation>
    </message>
    <message>
        <source>slower by %1 ms</source>
        <translation>slower by %1 ms</translation>
    </message>
    <message>
        <source>slower by %1 ms (%2 %)</source>
        <translation>slower by %1 ms (%2 %)</translation>
    </message>
    <message>
        <source>Change against the baseline: %1</source>
        <translation>Change against the baseline: %1</translation>
    </message>
    <message>
        <source>faster, possibly still learning</source>
        <translation>faster, possibly still learning</translation>
    </message>
    <message>
        <source>Change against the baseline: %1: %2</source>
        <translation>Change against the baseline: %1: %2</translation>
    </message>
    <message>
        <source>from %1 pairs of this clinic&apos;s tests (df %2)</source>
        <translation>from %1 pairs of this clinic&apos;s tests (df %2)</translation>
    </message>
    <message>
        <source>from this client&apos;s %1 tests (df %2)</source>
        <translation>from this client&apos;s %1 tests (df %2)</translation>
    </message>
    <message>
        <source>Typical error: %1 ms %2; smallest real change: %3 ms</source>
        <translation>Typical error: %1 ms %2; smallest real change: %3 ms</translation>
    </message>
    <message>
        <source>This test alone: faster than %1 % of the clinic&apos;s clients (n = %2)</source>
        <translation>This test alone: faster than %1 % of the clinic&apos;s clients (n = %2)</translation>
    </message>
    <message>
        <source>Faster than %1 % of the clinic&apos;s %2 other clients (this client&apos;s median %3 ms over %4 tests)</source>
        <translation>Faster than %1 % of the clinic&apos;s %2 other clients (this client&apos;s median %3 ms over %4 tests)</translation>
    </message>
    <message>
        <source>too few other clients to compare with (%1)</source>
        <translation>too few other clients to compare with (%1)</translation>
    </message>
</context>
<context>
    <name>kez::RealtimeKit</name>
    <message>
        <source>the service is not running on the system bus</source>
        <translation>the service is not running on the system bus</translation>
    </message>
    <message>
        <source>the service did not answer</source>
        <translation>the service did not answer</translation>
    </message>
    <message>
        <source>the service&apos;s %1 is not a number</source>
        <translation>the service&apos;s %1 is not a number</translation>
    </message>
    <message>
        <source>no system D-Bus (%1)</source>
        <translation>no system D-Bus (%1)</translation>
    </message>
</context>
<context>
    <name>kez::RealtimePriority</name>
    <message>
        <source>real-time (SCHED_FIFO %1, set by the trainer)</source>
        <translation>real-time (SCHED_FIFO %1, set by the trainer)</translation>
    </message>
    <message>
        <source>real-time (priority %1, granted by RealtimeKit)</source>
        <translation>real-time (priority %1, granted by RealtimeKit)</translation>
    </message>
    <message>
        <source>normal (no real-time priority)</source>
        <translation>normal (no real-time priority)</translation>
    </message>
    <message>
        <source>SCHED_FIFO not permitted (not root, no rtprio limit)</source>
        <translation>SCHED_FIFO not permitted (not root, no rtprio limit)</translation>
    </message>
    <message>
        <source>SCHED_FIFO failed: %1</source>
        <translation>SCHED_FIFO failed: %1</translation>
    </message>
    <message>
        <source>cannot read RLIMIT_RTTIME: %1</source>
        <translation>cannot read RLIMIT_RTTIME: %1</translation>
    </message>
    <message>
        <source>cannot set RLIMIT_RTTIME: %1</source>
        <translation>cannot set RLIMIT_RTTIME: %1</translation>
    </message>
    <message>
        <source>SCHED_FIFO set by the trainer itself</source>
        <translation>SCHED_FIFO set by the trainer itself</translation>
    </message>
    <message>
        <source>no RealtimeKit route</source>
        <translation>no RealtimeKit route</translation>
    </message>
    <message>
        <source>RealtimeKit unavailable: %1</source>
        <translation>RealtimeKit unavailable: %1</translation>
    </message>
    <message>
        <source>RealtimeKit grants no real-time priority (its maximum is %1)</source>
        <translation>RealtimeKit grants no real-time priority (its maximum is %1)</translation>
    </message>
    <message>
        <source>RealtimeKit not asked: %1</source>
        <translation>RealtimeKit not asked: %1</translation>
    </message>
    <message>
        <source>RealtimeKit refused: %1</source>
        <translation>RealtimeKit refused: %1</translation>
    </message>
    <message>
        <source>granted by RealtimeKit (at most %1 us of CPU without sleeping)</source>
        <translation>granted by RealtimeKit (at most %1 us of CPU without sleeping)</translation>
    </message>
</context>
<context>
    <name>kez::RepeatTest</name>
    <message>
        <source>Test %1 is no longer stored.</source>
        <translation>Test %1 is no longer stored.</translation>
    </message>
    <message>
        <source>Repeat Test!</source>
        <translation>Repeat Test!</translation>
    </message>
    <message>
        <source>The client and the protocol are loaded on the test bench.</source>
        <translation>The client and the protocol are loaded on the test bench.</translation>
    </message>
    <message>
        <source>The client and the modified protocol are loaded on the test bench.</source>
        <translation>The client and the modified protocol are loaded on the test bench.</translation>
    </message>
</context>
<context>
    <name>kez::ReportPage</name>
    <message>
        <source>… %1 more</source>
        <translation>… %1 more</translation>
    </message>
    <message>
        <source>Spatial Heat Map</source>
        <translation>Spatial Heat Map</translation>
    </message>
    <message>
        <source>Reaction Time vs Time</source>
        <translation>Reaction Time vs Time</translation>
    </message>
    <message>
        <source>Total Time</source>
        <translation>Total Time</translation>
    </message>
    <message>
        <source>Reaction Time Distribution (Consistency)</source>
        <translation>Reaction Time Distribution (Consistency)</translation>
    </message>
    <message>
        <source>Visual Field</source>
        <translation>Visual Field</translation>
    </message>
    <message>
        <source>Client Progress Report: %1</source>
        <translation>Client Progress Report: %1</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>Test Result Progression</source>
        <translation>Test Result Progression</translation>
    </message>
    <message>
        <source>First</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Reaction Time Distribution</source>
        <translation>Reaction Time Distribution</translation>
    </message>
    <message>
        <source>Consistency</source>
        <translation>Consistency</translation>
    </message>
    <message>
        <source>Progress Summary</source>
        <translation>Progress Summary</translation>
    </message>
    <message>
        <source>Left - right (ms)</source>
        <translation>Left - right (ms)</translation>
    </message>
    <message>
        <source>Change against the baseline</source>
        <translation>Change against the baseline</translation>
    </message>
    <message>
        <source>Average reaction time (ms)</source>
        <translation>Average reaction time (ms)</translation>
    </message>
</context>
<context>
    <name>kez::ResultFilesExport</name>
    <message>
        <source>Cannot write &quot;%1&quot;: the folder %2 cannot be created.</source>
        <translation>Cannot write &quot;%1&quot;: the folder %2 cannot be created.</translation>
    </message>
</context>
<context>
    <name>kez::ResultsTableModel</name>
    <message>
        <source>The database is not open.</source>
        <translation>The database is not open.</translation>
    </message>
</context>
<context>
    <name>kez::RunEngine</name>
    <message>
        <source>The protocol&apos;s light sequence does not fit the new test mode and has been cleared from the test bench!</source>
        <translation>The protocol&apos;s light sequence does not fit the new test mode and has been cleared from the test bench!</translation>
    </message>
    <message>
        <source>Protocol Light Sequence Cleared!</source>
        <translation>Protocol Light Sequence Cleared!</translation>
    </message>
    <message>
        <source>Enter a different range</source>
        <translation>Enter a different range</translation>
    </message>
    <message>
        <source>Random Range!</source>
        <translation>Random Range!</translation>
    </message>
    <message>
        <source>The test cannot run: no client and no protocol are chosen. You may also want to enter a comment for the test!</source>
        <translation>The test cannot run: no client and no protocol are chosen. You may also want to enter a comment for the test!</translation>
    </message>
    <message>
        <source>The test cannot run: no client and no protocol are chosen.</source>
        <translation>The test cannot run: no client and no protocol are chosen.</translation>
    </message>
    <message>
        <source>No Client Chosen, No Protocol Chosen!</source>
        <translation>No Client Chosen, No Protocol Chosen!</translation>
    </message>
    <message>
        <source>The test cannot run: no client is chosen. You may also want to enter a comment for the test!</source>
        <translation>The test cannot run: no client is chosen. You may also want to enter a comment for the test!</translation>
    </message>
    <message>
        <source>The test cannot run because no client is chosen!</source>
        <translation>The test cannot run because no client is chosen!</translation>
    </message>
    <message>
        <source>No Client Chosen!</source>
        <translation>No Client Chosen!</translation>
    </message>
    <message>
        <source>The test cannot run: no protocol is chosen. You may also want to enter a comment for the test!</source>
        <translation>The test cannot run: no protocol is chosen. You may also want to enter a comment for the test!</translation>
    </message>
    <message>
        <source>The test cannot run because no protocol is chosen!</source>
        <translation>The test cannot run because no protocol is chosen!</translation>
    </message>
    <message>
        <source>No Protocol Chosen!</source>
        <translation>No Protocol Chosen!</translation>
    </message>
    <message>
        <source>The test cannot run: no client is chosen on the second test bench. You may also want to enter a comment for the test!</source>
        <translation>The test cannot run: no client is chosen on the second test bench. You may also want to enter a comment for the test!</translation>
    </message>
    <message>
        <source>No Client Chosen On The Second Test Bench!</source>
        <translation>No Client Chosen On The Second Test Bench!</translation>
    </message>
    <message>
        <source>The second test bench&apos;s panel has %1 lights and no light (%3,%4) for step %2 of this protocol, so the test cannot run. Choose a protocol that fits a %1-light panel.</source>
        <translation>The second test bench&apos;s panel has %1 lights and no light (%3,%4) for step %2 of this protocol, so the test cannot run. Choose a protocol that fits a %1-light panel.</translation>
    </message>
    <message>
        <source>The Protocol Does Not Fit The Second Test Bench&apos;s Panel!</source>
        <translation>The Protocol Does Not Fit The Second Test Bench&apos;s Panel!</translation>
    </message>
    <message>
        <source>The time interval &quot;%1&quot; is not valid. Enter a whole number of at least %2 (ms), then run the test again.</source>
        <translation>The time interval &quot;%1&quot; is not valid. Enter a whole number of at least %2 (ms), then run the test again.</translation>
    </message>
    <message>
        <source>Time Interval!</source>
        <translation>Time Interval!</translation>
    </message>
    <message>
        <source>The simultaneous modes need two different lights: the adjacent offset X:0, Y:0 points at the same light, so such a test cannot finish. Choose another adjacent offset, then run the test again.</source>
        <translation>The simultaneous modes need two different lights: the adjacent offset X:0, Y:0 points at the same light, so such a test cannot finish. Choose another adjacent offset, then run the test again.</translation>
    </message>
    <message>
        <source>Adjacent Offset Not Valid!</source>
        <translation>Adjacent Offset Not Valid!</translation>
    </message>
    <message>
        <source>No result</source>
        <translation>No result</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>The protocol could not be loaded: %1</source>
        <translation>The protocol could not be loaded: %1</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Database Error</translation>
    </message>
    <message>
        <source>The administrator could not be loaded: %1</source>
        <translation>The administrator could not be loaded: %1</translation>
    </message>
</context>
<context>
    <name>kez::SaveCoordinator</name>
    <message>
        <source>The unsaved tests (%1) are kept; storing them is tried again at the next save or when the program closes.</source>
        <translation>The unsaved tests (%1) are kept; storing them is tried again at the next save or when the program closes.</translation>
    </message>
    <message>
        <source>When the program closes, %1 unsaved tests will be lost.</source>
        <translation>When the program closes, %1 unsaved tests will be lost.</translation>
    </message>
    <message>
        <source>When the program closes, %1 unsaved tests stay in files; storing them is tried again at the next start.</source>
        <translation>When the program closes, %1 unsaved tests stay in files; storing them is tried again at the next start.</translation>
    </message>
    <message>
        <source>When the program closes, %1 unsaved tests will be lost: they could not be written to files either.</source>
        <translation>When the program closes, %1 unsaved tests will be lost: they could not be written to files either.</translation>
    </message>
    <message>
        <source>The test was not saved; nothing was written to the database.</source>
        <translation>The test was not saved; nothing was written to the database.</translation>
    </message>
    <message>
        <source>Saving The Test Failed</source>
        <translation>Saving The Test Failed</translation>
    </message>
</context>
<context>
    <name>kez::SecondBenchArgument</name>
    <message>
        <source>This test bench was started with &quot;%1&quot;, which is not the place and channel of a second bench (left,top.id, for example 790,40.49322). Open the second bench from the first bench&apos;s &quot;Open Slave Test Bench&quot; menu item.</source>
        <translation>This test bench was started with &quot;%1&quot;, which is not the place and channel of a second bench (left,top.id, for example 790,40.49322). Open the second bench from the first bench&apos;s &quot;Open Slave Test Bench&quot; menu item.</translation>
    </message>
</context>
<context>
    <name>kez::SettingsFile</name>
    <message>
        <source>%1 is not a regular file (a folder, device or pipe stands in its place).</source>
        <translation>%1 is not a regular file (a folder, device or pipe stands in its place).</translation>
    </message>
    <message>
        <source>%1 is not %2 bytes long.</source>
        <translation>%1 is not %2 bytes long.</translation>
    </message>
</context>
<context>
    <name>kez::SqlBenchData</name>
    <message>
        <source>The table of kept tests cannot be read (a server installed before it existed gets it with kezctl install-db --server): %1</source>
        <translation>The table of kept tests cannot be read (a server installed before it existed gets it with kezctl install-db --server): %1</translation>
    </message>
    <message>
        <source>The database is not open.</source>
        <translation>The database is not open.</translation>
    </message>
    <message>
        <source>The touch board&apos;s record of the test cannot be stored (a server installed before it existed gets its table with kezctl install-db --server): %1</source>
        <translation>The touch board&apos;s record of the test cannot be stored (a server installed before it existed gets its table with kezctl install-db --server): %1</translation>
    </message>
</context>
<context>
    <name>kez::StatusNote</name>
    <message>
        <source>File written: %1</source>
        <translation>File written: %1</translation>
    </message>
    <message>
        <source>%1 files written in %2</source>
        <translation>%1 files written in %2</translation>
    </message>
</context>
<context>
    <name>kez::TFormAbout</name>
    <message>
        <source>About KEZ</source>
        <translation>About KEZ</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Database Version: %1</source>
        <translation>Database Version: %1</translation>
    </message>
    <message>
        <source>Software Version: %1</source>
        <translation>Software Version: %1</translation>
    </message>
    <message>
        <source>SQLite Version: %1</source>
        <translation>SQLite Version: %1</translation>
    </message>
</context>
<context>
    <name>kez::TFormEditText</name>
    <message>
        <source>Edit Test Comment</source>
        <translation>Edit Test Comment</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Save Changes</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>kez::TFormProgressReport</name>
    <message>
        <source>Progress Report</source>
        <translation>Progress Report</translation>
    </message>
    <message>
        <source>Client Progress Report:</source>
        <translation>Client Progress Report:</translation>
    </message>
    <message>
        <source>Narrow List By Protocol</source>
        <translation>Narrow List By Protocol</translation>
    </message>
    <message>
        <source>Set Colour</source>
        <translation>Set Colour</translation>
    </message>
    <message>
        <source>First</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Test Result Progression</source>
        <translation>Test Result Progression</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Reaction Time Distribution (Consistency) Progression</source>
        <translation>Reaction Time Distribution (Consistency) Progression</translation>
    </message>
    <message>
        <source>Consistency</source>
        <translation>Consistency</translation>
    </message>
    <message>
        <source>Progress Summary</source>
        <translation>Progress Summary</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>Left - right (ms)</source>
        <translation>Left - right (ms)</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Client Search</source>
        <translation>Client Search</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Change against the baseline</source>
        <translation>Change against the baseline</translation>
    </message>
    <message>
        <source>This protocol only (protocol %1)</source>
        <translation>This protocol only (protocol %1)</translation>
    </message>
    <message>
        <source>This protocol only</source>
        <translation>This protocol only</translation>
    </message>
    <message>
        <source>Tick &quot;This protocol only&quot; to compare the last ticked test with its baseline.</source>
        <translation>Tick &quot;This protocol only&quot; to compare the last ticked test with its baseline.</translation>
    </message>
    <message>
        <source>No test is ticked.</source>
        <translation>No test is ticked.</translation>
    </message>
    <message>
        <source>Mark Selected as Baseline</source>
        <translation>Mark Selected as Baseline</translation>
    </message>
    <message>
        <source>The tests selected in the list (Ctrl+click for more) become the baseline of the change.</source>
        <translation>The tests selected in the list (Ctrl+click for more) become the baseline of the change.</translation>
    </message>
    <message>
        <source>Baseline: First Three</source>
        <translation>Baseline: First Three</translation>
    </message>
    <message>
        <source>The baseline is the mean of the series&apos; first three tests again.</source>
        <translation>The baseline is the mean of the series&apos; first three tests again.</translation>
    </message>
    <message>
        <source>Baseline test</source>
        <translation>Baseline test</translation>
    </message>
    <message>
        <source>Mark as Baseline</source>
        <translation>Mark as Baseline</translation>
    </message>
    <message>
        <source>Select the baseline&apos;s tests in the list first (Ctrl+click selects more than one).</source>
        <translation>Select the baseline&apos;s tests in the list first (Ctrl+click selects more than one).</translation>
    </message>
    <message>
        <source>Test %1 cannot be part of the baseline: tests changed on the bench, tests of a testing program and tests without an average are not in the series. Select other tests.</source>
        <translation>Test %1 cannot be part of the baseline: tests changed on the bench, tests of a testing program and tests without an average are not in the series. Select other tests.</translation>
    </message>
    <message>
        <source>Average reaction time of each ticked test (ms)</source>
        <translation>Average reaction time of each ticked test (ms)</translation>
    </message>
    <message>
        <source>This protocol only: %1 (%2)</source>
        <translation>This protocol only: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>kez::TFormProtocol_Design</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Import .KZP Protocol</source>
        <translation>Import .KZP Protocol</translation>
    </message>
    <message>
        <source>Save To Database</source>
        <translation>Save To Database</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Sequence</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Create Random</source>
        <translation>Create Random</translation>
    </message>
    <message>
        <source>Refill Random</source>
        <translation>Refill Random</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Number of Lights:</source>
        <translation>Number of Lights:</translation>
    </message>
    <message>
        <source>Grid Edit Options</source>
        <translation>Grid Edit Options</translation>
    </message>
    <message>
        <source>Append</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Delete Selected</source>
        <translation>Delete Selected</translation>
    </message>
    <message>
        <source>Test Mode</source>
        <translation>Test Mode</translation>
    </message>
    <message>
        <source>Fixed Time Interval - ms</source>
        <translation>Fixed Time Interval - ms</translation>
    </message>
    <message>
        <source>Random Time Interval - ms</source>
        <translation>Random Time Interval - ms</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Light Intensity</source>
        <translation>Light Intensity</translation>
    </message>
    <message>
        <source>Light Mode</source>
        <translation>Light Mode</translation>
    </message>
    <message>
        <source>No Go Colour</source>
        <translation>No Go Colour</translation>
    </message>
    <message>
        <source>Go Colour</source>
        <translation>Go Colour</translation>
    </message>
    <message>
        <source>Edit N1</source>
        <translation>Edit N1</translation>
    </message>
    <message>
        <source>Edit G1</source>
        <translation>Edit G1</translation>
    </message>
    <message>
        <source>Edit N2</source>
        <translation>Edit N2</translation>
    </message>
    <message>
        <source>Edit G2</source>
        <translation>Edit G2</translation>
    </message>
    <message>
        <source>Adjacent Light</source>
        <translation>Adjacent Light</translation>
    </message>
    <message>
        <source>Lit Once</source>
        <translation>Lit Once</translation>
    </message>
    <message>
        <source>Lit Twice</source>
        <translation>Lit Twice</translation>
    </message>
    <message>
        <source>Lit 3 Times</source>
        <translation>Lit 3 Times</translation>
    </message>
    <message>
        <source>Lit 4 Times</source>
        <translation>Lit 4 Times</translation>
    </message>
    <message>
        <source>Lit 5 Times</source>
        <translation>Lit 5 Times</translation>
    </message>
    <message>
        <source>Lit &gt;5 Times</source>
        <translation>Lit &gt;5 Times</translation>
    </message>
    <message>
        <source>No Go</source>
        <translation>No Go</translation>
    </message>
    <message>
        <source>Light Not Lit</source>
        <translation>Light Not Lit</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Protocol Design Bench</source>
        <translation>Protocol Design Bench</translation>
    </message>
    <message>
        <source>Light Sequence Empty!</source>
        <translation>Light Sequence Empty!</translation>
    </message>
    <message>
        <source>The light sequence grid is empty. Load or create a sequence, then try again!</source>
        <translation>The light sequence grid is empty. Load or create a sequence, then try again!</translation>
    </message>
    <message>
        <source>Protocol Design Bench: %1</source>
        <translation>Protocol Design Bench: %1</translation>
    </message>
</context>
<context>
    <name>kez::TFormRandomDialog</name>
    <message>
        <source>Number of Random Lights</source>
        <translation>Number of Random Lights</translation>
    </message>
    <message>
        <source>Number of Lights</source>
        <translation>Number of Lights</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>kez::TFormResultsBench</name>
    <message>
        <source>Results Search</source>
        <translation>Results Search</translation>
    </message>
    <message>
        <source>Narrow By Protocol</source>
        <translation>Narrow By Protocol</translation>
    </message>
    <message>
        <source>Test Mode</source>
        <translation>Test Mode</translation>
    </message>
    <message>
        <source>Protocol Source</source>
        <translation>Protocol Source</translation>
    </message>
    <message>
        <source>Narrow By Client</source>
        <translation>Narrow By Client</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Narrow By Administrator</source>
        <translation>Narrow By Administrator</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Narrow By Keyword</source>
        <translation>Narrow By Keyword</translation>
    </message>
    <message>
        <source>Look for keyword in:</source>
        <translation>Look for keyword in:</translation>
    </message>
    <message>
        <source>Type part of keyword</source>
        <translation>Type part of keyword</translation>
    </message>
    <message>
        <source>Narrow By Parameter</source>
        <translation>Narrow By Parameter</translation>
    </message>
    <message>
        <source>Look for parameter in:</source>
        <translation>Look for parameter in:</translation>
    </message>
    <message>
        <source>Type part of parameter</source>
        <translation>Type part of parameter</translation>
    </message>
    <message>
        <source>Results Sorting</source>
        <translation>Results Sorting</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>Sort By</translation>
    </message>
    <message>
        <source>Sort Order</source>
        <translation>Sort Order</translation>
    </message>
    <message>
        <source>Export Result(s)</source>
        <translation>Export Result(s)</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Export Table</translation>
    </message>
    <message>
        <source>View Analysis</source>
        <translation>View Analysis</translation>
    </message>
    <message>
        <source>Progress Report</source>
        <translation>Progress Report</translation>
    </message>
    <message>
        <source>Testing Results</source>
        <translation>Testing Results</translation>
    </message>
    <message>
        <source>Repeat Test</source>
        <translation>Repeat Test</translation>
    </message>
    <message>
        <source>Edit Comment</source>
        <translation>Edit Comment</translation>
    </message>
    <message>
        <source>Edit Admin</source>
        <translation>Edit Admin</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Exporting the selected test results ...</source>
        <translation>Exporting the selected test results ...</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>The export was cancelled after %1 of %2 files; the files written are whole, the others were not written.</source>
        <translation>The export was cancelled after %1 of %2 files; the files written are whole, the others were not written.</translation>
    </message>
    <message>
        <source>Export Test Result as CSV</source>
        <translation>Export Test Result as CSV</translation>
    </message>
    <message>
        <source>Select A Folder To Export Selected Test Results:</source>
        <translation>Select A Folder To Export Selected Test Results:</translation>
    </message>
    <message>
        <source>Export Table as CSV</source>
        <translation>Export Table as CSV</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the folder %2 cannot be created.</source>
        <translation>Cannot write &quot;%1&quot;: the folder %2 cannot be created.</translation>
    </message>
    <message>
        <source>Exporting the table to &quot;%1&quot; ...</source>
        <translation>Exporting the table to &quot;%1&quot; ...</translation>
    </message>
    <message>
        <source>The export was cancelled after %1 rows; the partly written file was removed and &quot;%2&quot; was not written.</source>
        <translation>The export was cancelled after %1 rows; the partly written file was removed and &quot;%2&quot; was not written.</translation>
    </message>
    <message>
        <source>No BatchID!</source>
        <translation>No BatchID!</translation>
    </message>
    <message>
        <source>The highlighted test result is not part of a testing program. Highlight a test result whose BatchID is greater than 0 and try again.</source>
        <translation>The highlighted test result is not part of a testing program. Highlight a test result whose BatchID is greater than 0 and try again.</translation>
    </message>
</context>
<context>
    <name>kez::TFormSelectPreset</name>
    <message>
        <source>Preset Search</source>
        <translation>Preset Search</translation>
    </message>
    <message>
        <source>Preset Mode</source>
        <translation>Preset Mode</translation>
    </message>
    <message>
        <source>Select Preset</source>
        <translation>Select Preset</translation>
    </message>
</context>
<context>
    <name>kez::TFormSelectProtocol</name>
    <message>
        <source>Protocol Search</source>
        <translation>Protocol Search</translation>
    </message>
    <message>
        <source>Type part of name to refine search</source>
        <translation>Type part of name to refine search</translation>
    </message>
    <message>
        <source>Select Protocol</source>
        <translation>Select Protocol</translation>
    </message>
    <message>
        <source>Search Standard Protocols</source>
        <translation>Search Standard Protocols</translation>
    </message>
    <message>
        <source>Search 2 Handed Protocols</source>
        <translation>Search 2 Handed Protocols</translation>
    </message>
    <message>
        <source>Search Decision Making Protocols</source>
        <translation>Search Decision Making Protocols</translation>
    </message>
</context>
<context>
    <name>kez::TFormSettings</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Set All Parameters To Default</source>
        <translation>Set All Parameters To Default</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>The language choice could not be stored: %1
The trainer starts in its earlier language next time.</source>
        <translation>The language choice could not be stored: %1
The trainer starts in its earlier language next time.</translation>
    </message>
    <message>
        <source>&quot;%2&quot; is not a valid value for &quot;%1&quot;: enter a whole number from %3 to %4. The settings were not changed.</source>
        <translation>&quot;%2&quot; is not a valid value for &quot;%1&quot;: enter a whole number from %3 to %4. The settings were not changed.</translation>
    </message>
    <message>
        <source>The random interval&apos;s start values are not valid: StartRandomMin (%1 ms) is above StartRandomMax (%2 ms), a random range the bench cannot run. Press &quot;%3&quot;, or correct the two values with kezctl settings --set. The settings were not changed.</source>
        <translation>The random interval&apos;s start values are not valid: StartRandomMin (%1 ms) is above StartRandomMax (%2 ms), a random range the bench cannot run. Press &quot;%3&quot;, or correct the two values with kezctl settings --set. The settings were not changed.</translation>
    </message>
    <message>
        <source>Data Export</source>
        <translation>Data Export</translation>
    </message>
    <message>
        <source>CSV Export Separator</source>
        <translation>CSV Export Separator</translation>
    </message>
    <message>
        <source>Comma ( , )</source>
        <translation>Comma ( , )</translation>
    </message>
    <message>
        <source>Semicolon ( ; )</source>
        <translation>Semicolon ( ; )</translation>
    </message>
    <message>
        <source>Results Export File Naming Convention</source>
        <translation>Results Export File Naming Convention</translation>
    </message>
    <message>
        <source>ClientID - Client Name -TestID</source>
        <translation>ClientID - Client Name -TestID</translation>
    </message>
    <message>
        <source>Client Name - ClientID - TestID</source>
        <translation>Client Name - ClientID - TestID</translation>
    </message>
    <message>
        <source>Panel</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>Default Panel If None Found</source>
        <translation>Default Panel If None Found</translation>
    </message>
    <message>
        <source>KEZ 32 Light Panel</source>
        <translation>KEZ 32 Light Panel</translation>
    </message>
    <message>
        <source>KEZ 80 Light Panel</source>
        <translation>KEZ 80 Light Panel</translation>
    </message>
    <message>
        <source>Orientation For 32 Light Panel Only</source>
        <translation>Orientation For 32 Light Panel Only</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Rotate Panel 180 Degrees</source>
        <translation>Rotate Panel 180 Degrees</translation>
    </message>
    <message>
        <source>Panel Color Profile</source>
        <translation>Panel Color Profile</translation>
    </message>
    <message>
        <source>Optimised For High Brightness</source>
        <translation>Optimised For High Brightness</translation>
    </message>
    <message>
        <source>Optimised For Colour Accuracy</source>
        <translation>Optimised For Colour Accuracy</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Printer Margins (Inches)</source>
        <translation>Printer Margins (Inches)</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Play Sounds On:</source>
        <translation>Play Sounds On:</translation>
    </message>
    <message>
        <source>Test Start</source>
        <translation>Test Start</translation>
    </message>
    <message>
        <source>Correct Hit</source>
        <translation>Correct Hit</translation>
    </message>
    <message>
        <source>Incorrect Hit</source>
        <translation>Incorrect Hit</translation>
    </message>
    <message>
        <source>Miss</source>
        <translation>Miss</translation>
    </message>
    <message>
        <source>Test Completion</source>
        <translation>Test Completion</translation>
    </message>
    <message>
        <source>Multi-Client Sounds</source>
        <translation>Multi-Client Sounds</translation>
    </message>
    <message>
        <source>Separate Sound Channel For Each Client</source>
        <translation>Separate Sound Channel For Each Client</translation>
    </message>
    <message>
        <source>Different Pitch Sound For Each Client</source>
        <translation>Different Pitch Sound For Each Client</translation>
    </message>
    <message>
        <source>Swap Client L-R Audio Channels</source>
        <translation>Swap Client L-R Audio Channels</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>The new language takes effect at the next start.</source>
        <translation>The new language takes effect at the next start.</translation>
    </message>
    <message>
        <source>Hardware Fine Tuning</source>
        <translation>Hardware Fine Tuning</translation>
    </message>
    <message>
        <source>Preamble Width (uS)</source>
        <translation>Preamble Width (uS)</translation>
    </message>
    <message>
        <source>Data Width (uS)</source>
        <translation>Data Width (uS)</translation>
    </message>
    <message>
        <source>Scan Resolution (mS)</source>
        <translation>Scan Resolution (mS)</translation>
    </message>
    <message>
        <source>The settings were not changed.</source>
        <translation>The settings were not changed.</translation>
    </message>
    <message>
        <source>The touch board settings could not be stored: %1
The board keeps its earlier settings.</source>
        <translation>The touch board settings could not be stored: %1
The board keeps its earlier settings.</translation>
    </message>
    <message>
        <source>Touch Board</source>
        <translation>Touch Board</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>as reported</source>
        <translation>as reported</translation>
    </message>
    <message>
        <source>Lights</source>
        <translation>Lights</translation>
    </message>
    <message>
        <source>Diameter:</source>
        <translation>Diameter:</translation>
    </message>
    <message>
        <source>Space between lights:</source>
        <translation>Space between lights:</translation>
    </message>
    <message>
        <source>Display and touch delay</source>
        <translation>Display and touch delay</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Taken off every reaction time recorded on the touch board and stored with each test. Measure it with a phone&apos;s slow-motion video (see the manual).</source>
        <translation>Taken off every reaction time recorded on the touch board and stored with each test. Measure it with a phone&apos;s slow-motion video (see the manual).</translation>
    </message>
    <message>
        <source>Automatic: the second screen when there are two</source>
        <translation>Automatic: the second screen when there are two</translation>
    </message>
    <message>
        <source>%1: %2 (%3 × %4 pixels)</source>
        <translation>%1: %2 (%3 × %4 pixels)</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (not connected)</translation>
    </message>
    <message>
        <source>The system reports %1 × %2 mm for %3.</source>
        <translation>The system reports %1 × %2 mm for %3.</translation>
    </message>
    <message>
        <source>The system does not report the screen&apos;s size: enter it.</source>
        <translation>The system does not report the screen&apos;s size: enter it.</translation>
    </message>
    <message>
        <source>The touch board needs a virtual panel (kez --touch-board).</source>
        <translation>The touch board needs a virtual panel (kez --touch-board).</translation>
    </message>
    <message>
        <source>The largest diameter that fits this screen: %1 mm.</source>
        <translation>The largest diameter that fits this screen: %1 mm.</translation>
    </message>
    <message>
        <source>No lights fit this screen with this space between them.</source>
        <translation>No lights fit this screen with this space between them.</translation>
    </message>
</context>
<context>
    <name>kez::TFormStoreProtocolInfo</name>
    <message>
        <source>Save Protocol To Database</source>
        <translation>Save Protocol To Database</translation>
    </message>
    <message>
        <source>Names of existing protocols </source>
        <translation>Names of existing protocols </translation>
    </message>
    <message>
        <source>Type a name for the protocol (Mandatory)</source>
        <translation>Type a name for the protocol (Mandatory)</translation>
    </message>
    <message>
        <source>Type a description or comment for the protocol (Optional)</source>
        <translation>Type a description or comment for the protocol (Optional)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save And Select </source>
        <translation>Save And Select </translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>No Protocol Name!</source>
        <translation>No Protocol Name!</translation>
    </message>
    <message>
        <source>A protocol cannot be saved to the database without a name. You may also want to enter a description of the protocol!</source>
        <translation>A protocol cannot be saved to the database without a name. You may also want to enter a description of the protocol!</translation>
    </message>
    <message>
        <source>A protocol cannot be saved to the database without a name!</source>
        <translation>A protocol cannot be saved to the database without a name!</translation>
    </message>
</context>
<context>
    <name>kez::TFormTestBench</name>
    <message>
        <source> - Test Bench</source>
        <translation> - Test Bench</translation>
    </message>
    <message>
        <source>Database File Not Found!</source>
        <translation>Database File Not Found!</translation>
    </message>
    <message>
        <source>The database server cannot be reached. Check the network and the server (kezctl check-server). No test can start until the server is back; tests finished but not stored are kept on this computer and stored in order once the server is back.</source>
        <translation>The database server cannot be reached. Check the network and the server (kezctl check-server). No test can start until the server is back; tests finished but not stored are kept on this computer and stored in order once the server is back.</translation>
    </message>
    <message>
        <source>Settings File</source>
        <translation>Settings File</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1.
%2
The settings changed in this session will not be there at the next start.</source>
        <translation>The settings could not be saved to %1.
%2
The settings changed in this session will not be there at the next start.</translation>
    </message>
    <message>
        <source>The web page %1 could not be opened.</source>
        <translation>The web page %1 could not be opened.</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>User Manual</translation>
    </message>
    <message>
        <source>The user manual is not installed. File not found:
%1</source>
        <translation>The user manual is not installed. File not found:
%1</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Shuffle</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Admin Search</source>
        <translation>Admin Search</translation>
    </message>
    <message>
        <source>Client Search</source>
        <translation>Client Search</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Test Comments</source>
        <translation>Test Comments</translation>
    </message>
    <message>
        <source>Stored with every following test of this client; cleared when another client is chosen.</source>
        <translation>Stored with every following test of this client; cleared when another client is chosen.</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Hit</source>
        <translation>Hit</translation>
    </message>
    <message>
        <source>Miss</source>
        <translation>Miss</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>No Go</source>
        <translation>No Go</translation>
    </message>
    <message>
        <source>Currently Lit</source>
        <translation>Currently Lit</translation>
    </message>
    <message>
        <source>Protocol Source</source>
        <translation>Protocol Source</translation>
    </message>
    <message>
        <source>Design Bench</source>
        <translation>Design Bench</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Testing Program</source>
        <translation>Testing Program</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Enable Protocol Modification</source>
        <translation>Enable Protocol Modification</translation>
    </message>
    <message>
        <source>Test Mode</source>
        <translation>Test Mode</translation>
    </message>
    <message>
        <source>Time Interval - ms</source>
        <translation>Time Interval - ms</translation>
    </message>
    <message>
        <source>Random Interval Range - ms</source>
        <translation>Random Interval Range - ms</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Go Colour</source>
        <translation>Go Colour</translation>
    </message>
    <message>
        <source>Edit G1</source>
        <translation>Edit G1</translation>
    </message>
    <message>
        <source>Edit G2</source>
        <translation>Edit G2</translation>
    </message>
    <message>
        <source>No-Go Colour</source>
        <translation>No-Go Colour</translation>
    </message>
    <message>
        <source>Edit N1</source>
        <translation>Edit N1</translation>
    </message>
    <message>
        <source>Edit N2</source>
        <translation>Edit N2</translation>
    </message>
    <message>
        <source>Adjacent Light</source>
        <translation>Adjacent Light</translation>
    </message>
    <message>
        <source>Light Intensity</source>
        <translation>Light Intensity</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Data Summary</source>
        <translation>Data Summary</translation>
    </message>
    <message>
        <source>Number of Lights</source>
        <translation>Number of Lights</translation>
    </message>
    <message>
        <source> - Test Bench (Slave)</source>
        <translation> - Test Bench (Slave)</translation>
    </message>
    <message>
        <source>The second test bench did not start in time; choose &quot;%1&quot; again, or close a second bench window that may have stayed open.</source>
        <translation>The second test bench did not start in time; choose &quot;%1&quot; again, or close a second bench window that may have stayed open.</translation>
    </message>
    <message>
        <source>Slave Test Bench</source>
        <translation>Slave Test Bench</translation>
    </message>
    <message>
        <source>The second test bench could not be started (%1).</source>
        <translation>The second test bench could not be started (%1).</translation>
    </message>
    <message>
        <source>The slave test bench has connected, so the testing program has ended: no testing program runs while two benches are linked.</source>
        <translation>The slave test bench has connected, so the testing program has ended: no testing program runs while two benches are linked.</translation>
    </message>
    <message>
        <source>Timing check</source>
        <translation>Timing check</translation>
    </message>
    <message>
        <source>Virtual Panel</source>
        <translation>Virtual Panel</translation>
    </message>
    <message>
        <source>Click to show the Virtual Panel window (F8)</source>
        <translation>Click to show the Virtual Panel window (F8)</translation>
    </message>
    <message>
        <source>Test finished; stored after the first bench&apos;s test of this run</source>
        <translation>Test finished; stored after the first bench&apos;s test of this run</translation>
    </message>
    <message>
        <source>This test goes into the database right after the first bench&apos;s test of this run; also when the first bench stops its test or starts the next run.</source>
        <translation>This test goes into the database right after the first bench&apos;s test of this run; also when the first bench stops its test or starts the next run.</translation>
    </message>
    <message>
        <source>Tests waiting to be stored: %1</source>
        <translation>Tests waiting to be stored: %1</translation>
    </message>
    <message>
        <source>%1 finished tests are not in the database yet (the database server cannot be reached, or the database file is locked). They are kept in %2; while no test runs, storing them is tried again every %3 seconds, and each is deleted there once stored.</source>
        <translation>%1 finished tests are not in the database yet (the database server cannot be reached, or the database file is locked). They are kept in %2; while no test runs, storing them is tried again every %3 seconds, and each is deleted there once stored.</translation>
    </message>
    <message>
        <source>Test %1 saved for %2 at %3</source>
        <translation>Test %1 saved for %2 at %3</translation>
    </message>
    <message>
        <source>%1 is saved, but a test is running: choose the client with Client Search once it has ended.</source>
        <translation>%1 is saved, but a test is running: choose the client with Client Search once it has ended.</translation>
    </message>
    <message>
        <source>The slave test bench is already open.</source>
        <translation>The slave test bench is already open.</translation>
    </message>
    <message>
        <source>The slave test bench is starting.</source>
        <translation>The slave test bench is starting.</translation>
    </message>
    <message>
        <source>The slave test bench needs a second panel with ID 2: add one with Options &gt; &quot;%1&quot;.</source>
        <translation>The slave test bench needs a second panel with ID 2: add one with Options &gt; &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The slave test bench needs a second panel with ID 2: plug it in.</source>
        <translation>The slave test bench needs a second panel with ID 2: plug it in.</translation>
    </message>
    <message>
        <source>Opens a second test bench beside this one, for the panel with ID 2.</source>
        <translation>Opens a second test bench beside this one, for the panel with ID 2.</translation>
    </message>
    <message>
        <source>Add Second Virtual Panel</source>
        <translation>Add Second Virtual Panel</translation>
    </message>
    <message>
        <source>Plugs in a second virtual panel (ID 2), so that Test Bench &gt; &quot;%1&quot; can open a second test bench.</source>
        <translation>Plugs in a second virtual panel (ID 2), so that Test Bench &gt; &quot;%1&quot; can open a second test bench.</translation>
    </message>
    <message>
        <source>Virtual panel ID 2 added: Test Bench &gt; &quot;%1&quot; opens the second test bench.</source>
        <translation>Virtual panel ID 2 added: Test Bench &gt; &quot;%1&quot; opens the second test bench.</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>Sound off</translation>
    </message>
    <message>
        <source>Touch Board</source>
        <translation>Touch Board</translation>
    </message>
    <message>
        <source>The touch board stands in for the light panel: start the trainer with kez --touch-board to use a touch screen as the board.</source>
        <translation>The touch board stands in for the light panel: start the trainer with kez --touch-board to use a touch screen as the board.</translation>
    </message>
    <message>
        <source>Touch board on screen %1 (%2): Esc, or a finger held two seconds in a corner, leaves it.</source>
        <translation>Touch board on screen %1 (%2): Esc, or a finger held two seconds in a corner, leaves it.</translation>
    </message>
    <message>
        <source>Touch board: stray touches in this test: %1; step start to light on %2 ms (median), %3 ms (p99).</source>
        <translation>Touch board: stray touches in this test: %1; step start to light on %2 ms (median), %3 ms (p99).</translation>
    </message>
    <message>
        <source>Client saved: %1</source>
        <translation>Client saved: %1</translation>
    </message>
    <message>
        <source>Kept Tests Not Stored</source>
        <translation>Kept Tests Not Stored</translation>
    </message>
    <message>
        <source>These kept tests cannot be stored and are left where they are, for you to look at (a file damaged or edited by hand, or one that names a client or protocol that does not exist). Remove each file once you have seen to it.

%1</source>
        <translation>These kept tests cannot be stored and are left where they are, for you to look at (a file damaged or edited by hand, or one that names a client or protocol that does not exist). Remove each file once you have seen to it.

%1</translation>
    </message>
    <message>
        <source>... and %1 more in the same folder.</source>
        <translation>... and %1 more in the same folder.</translation>
    </message>
    <message>
        <source>No program to show the user manual could be started (a PDF viewer, opened through xdg-open from the xdg-utils package). The manual is this file:
%1

Open it in any program that reads PDF files.</source>
        <translation>No program to show the user manual could be started (a PDF viewer, opened through xdg-open from the xdg-utils package). The manual is this file:
%1

Open it in any program that reads PDF files.</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copy Path</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>There is no KEZ database in the root folder
%1

Create a new database there now? It holds the built-in administrator and the 104 preset protocols, as &quot;kezctl install-db&quot; makes it; add your athletes afterwards.

Quit closes the trainer and creates nothing.</source>
        <translation>There is no KEZ database in the root folder
%1

Create a new database there now? It holds the built-in administrator and the 104 preset protocols, as &quot;kezctl install-db&quot; makes it; add your athletes afterwards.

Quit closes the trainer and creates nothing.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>The database could not be created in %1:
%2

Check that the folder may be written and that its disk has room, then start the trainer again. After you click OK, the program closes.</source>
        <translation>The database could not be created in %1:
%2

Check that the folder may be written and that its disk has room, then start the trainer again. After you click OK, the program closes.</translation>
    </message>
    <message>
        <source>Timers without real-time priority: lights and strike times may be late. User manual: &quot;%1&quot;</source>
        <translation>Timers without real-time priority: lights and strike times may be late. User manual: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Use a Virtual Panel</source>
        <translation>Use a Virtual Panel</translation>
    </message>
    <message>
        <source>Plugs in a virtual panel of the type the settings name (a window of lights to strike with the mouse), for working without a light panel.</source>
        <translation>Plugs in a virtual panel of the type the settings name (a window of lights to strike with the mouse), for working without a light panel.</translation>
    </message>
    <message>
        <source>No light panel found: check its USB cable, or choose Options &gt; &quot;%1&quot;.</source>
        <translation>No light panel found: check its USB cable, or choose Options &gt; &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>No light panel found: check its USB cable.</source>
        <translation>No light panel found: check its USB cable.</translation>
    </message>
    <message>
        <source>The touch board stands in for the light panel: choose Options &gt; &quot;%1&quot; first, or start the trainer with kez --touch-board.</source>
        <translation>The touch board stands in for the light panel: choose Options &gt; &quot;%1&quot; first, or start the trainer with kez --touch-board.</translation>
    </message>
</context>
<context>
    <name>kez::TFormTestingBatch</name>
    <message>
        <source>Testing Program</source>
        <translation>Testing Program</translation>
    </message>
    <message>
        <source>Random Lights</source>
        <translation>Random Lights</translation>
    </message>
    <message>
        <source>Rest Between Runs (s)</source>
        <translation>Rest Between Runs (s)</translation>
    </message>
    <message>
        <source>Number of Lights</source>
        <translation>Number of Lights</translation>
    </message>
    <message>
        <source>Trial Runs</source>
        <translation>Trial Runs</translation>
    </message>
    <message>
        <source>Measured Runs</source>
        <translation>Measured Runs</translation>
    </message>
    <message>
        <source>Load And Run</source>
        <translation>Load And Run</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Test Mode: Proaction</source>
        <translation>Test Mode: Proaction</translation>
    </message>
</context>
<context>
    <name>kez::TFormTestingProgram</name>
    <message>
        <source>Testing Program Results</source>
        <translation>Testing Program Results</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>Export as CSV</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Export Training Results as CSV</source>
        <translation>Export Training Results as CSV</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>The results file already exists! Overwrite it?</source>
        <translation>The results file already exists! Overwrite it?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>kez::TFormTimingCheck</name>
    <message>
        <source>Pacing median</source>
        <translation>Pacing median</translation>
    </message>
    <message>
        <source>Pacing p99</source>
        <translation>Pacing p99</translation>
    </message>
    <message>
        <source>Pacing max</source>
        <translation>Pacing max</translation>
    </message>
    <message>
        <source>Strike median</source>
        <translation>Strike median</translation>
    </message>
    <message>
        <source>Strike p99</source>
        <translation>Strike p99</translation>
    </message>
    <message>
        <source>Strike max</source>
        <translation>Strike max</translation>
    </message>
    <message>
        <source>Timer CPU ms/s</source>
        <translation>Timer CPU ms/s</translation>
    </message>
    <message>
        <source>Timing check</source>
        <translation>Timing check</translation>
    </message>
    <message>
        <source>Quiet, sleep</source>
        <translation>Quiet, sleep</translation>
    </message>
    <message>
        <source>Quiet, awake</source>
        <translation>Quiet, awake</translation>
    </message>
    <message>
        <source>Busy, sleep</source>
        <translation>Busy, sleep</translation>
    </message>
    <message>
        <source>Busy, awake</source>
        <translation>Busy, awake</translation>
    </message>
    <message>
        <source>Run again</source>
        <translation>Run again</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Measuring with every core busy...</source>
        <translation>Measuring with every core busy...</translation>
    </message>
    <message>
        <source>Measuring on a quiet machine...</source>
        <translation>Measuring on a quiet machine...</translation>
    </message>
    <message>
        <source>did not finish</source>
        <translation>did not finish</translation>
    </message>
    <message>
        <source>Strike poll every %1 ms.</source>
        <translation>Strike poll every %1 ms.</translation>
    </message>
    <message>
        <source>Timer threads: did not start.</source>
        <translation>Timer threads: did not start.</translation>
    </message>
    <message>
        <source>Timer threads: %1.</source>
        <translation>Timer threads: %1.</translation>
    </message>
    <message>
        <source>Timer threads: %1 (%2).</source>
        <translation>Timer threads: %1 (%2).</translation>
    </message>
    <message>
        <source>Idle-state request: none was made.</source>
        <translation>Idle-state request: none was made.</translation>
    </message>
    <message>
        <source>Idle-state request held: the processors stayed out of deep idle states.</source>
        <translation>Idle-state request held: the processors stayed out of deep idle states.</translation>
    </message>
    <message>
        <source>Idle-state request not held: %1.</source>
        <translation>Idle-state request not held: %1.</translation>
    </message>
    <message>
        <source>Touch board: the lag from each step&apos;s start to the end of the frame that showed its light, per test (ms; the display&apos;s own delay comes on top, see the display and touch delay).</source>
        <translation>Touch board: the lag from each step&apos;s start to the end of the frame that showed its light, per test (ms; the display&apos;s own delay comes on top, see the display and touch delay).</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Stored</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Lag median</source>
        <translation>Lag median</translation>
    </message>
    <message>
        <source>Lag p99</source>
        <translation>Lag p99</translation>
    </message>
    <message>
        <source>Lag max</source>
        <translation>Lag max</translation>
    </message>
    <message>
        <source>Stray touches</source>
        <translation>Stray touches</translation>
    </message>
    <message>
        <source>Late wake-ups</source>
        <translation>Late wake-ups</translation>
    </message>
    <message>
        <source>Margin ms</source>
        <translation>Margin ms</translation>
    </message>
    <message>
        <source>Runs the pacing timer and the strike poll against a virtual panel for about ten seconds: half on a quiet machine, half with every core kept busy by the check itself; each half once with the step timer sleeping to every deadline and once waiting the last stretch awake, as it does in a test (the verdict judges the awake rounds). Errors in milliseconds; the timers&apos; processor time in ms per second of test; late wake-ups: steps whose timer came back from its sleep after the step&apos;s time; the awake margin the step timer learnt from its wake-ups, in ms.</source>
        <translation>Runs the pacing timer and the strike poll against a virtual panel for about ten seconds: half on a quiet machine, half with every core kept busy by the check itself; each half once with the step timer sleeping to every deadline and once waiting the last stretch awake, as it does in a test (the verdict judges the awake rounds). Errors in milliseconds; the timers&apos; processor time in ms per second of test; late wake-ups: steps whose timer came back from its sleep after the step&apos;s time; the awake margin the step timer learnt from its wake-ups, in ms.</translation>
    </message>
</context>
<context>
    <name>kez::TFormUserBench</name>
    <message>
        <source>User Search</source>
        <translation>User Search</translation>
    </message>
    <message>
        <source>Type part of user name to narrow search</source>
        <translation>Type part of user name to narrow search</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>Sort By</translation>
    </message>
    <message>
        <source>Sort Order</source>
        <translation>Sort Order</translation>
    </message>
    <message>
        <source>Select User</source>
        <translation>Select User</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Add New</source>
        <translation>Add New</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Administrator Search</source>
        <translation>Administrator Search</translation>
    </message>
    <message>
        <source>Select This Account</source>
        <translation>Select This Account</translation>
    </message>
</context>
<context>
    <name>kez::TFormUserEdit</name>
    <message>
        <source>Edit User</source>
        <translation>Edit User</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Save User To Database</source>
        <translation>Save User To Database</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>User ID</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>First Name</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Last Name</translation>
    </message>
    <message>
        <source>Date of Birth</source>
        <translation>Date of Birth</translation>
    </message>
    <message>
        <source>Objective</source>
        <translation>Objective</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Occupation</source>
        <translation>Occupation</translation>
    </message>
    <message>
        <source>Group/Team</source>
        <translation>Group/Team</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Phone 1</source>
        <translation>Phone 1</translation>
    </message>
    <message>
        <source>Phone 2</source>
        <translation>Phone 2</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Required</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Save and Put on Bench</source>
        <translation>Save and Put on Bench</translation>
    </message>
    <message>
        <source>Saves the client and puts them on the test bench, ready for a test.</source>
        <translation>Saves the client and puts them on the test bench, ready for a test.</translation>
    </message>
</context>
<context>
    <name>kez::TFormViewData</name>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Prev Test</source>
        <translation>Prev Test</translation>
    </message>
    <message>
        <source>Next Test</source>
        <translation>Next Test</translation>
    </message>
    <message>
        <source>Prev By Client</source>
        <translation>Prev By Client</translation>
    </message>
    <message>
        <source>Next By Client</source>
        <translation>Next By Client</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Visual Field</source>
        <translation>Visual Field</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>View Analysis</source>
        <translation>View Analysis</translation>
    </message>
    <message>
        <source>Spatial Heat Map</source>
        <translation>Spatial Heat Map</translation>
    </message>
    <message>
        <source>Reaction Time vs Time</source>
        <translation>Reaction Time vs Time</translation>
    </message>
    <message>
        <source>Total Time</source>
        <translation>Total Time</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Reaction Time Distribution (Consistency)</source>
        <translation>Reaction Time Distribution (Consistency)</translation>
    </message>
    <message>
        <source>Heat Map</source>
        <translation>Heat Map</translation>
    </message>
    <message>
        <source>Blur Heat Map</source>
        <translation>Blur Heat Map</translation>
    </message>
    <message>
        <source>Data Overlay</source>
        <translation>Data Overlay</translation>
    </message>
    <message>
        <source>Overlay Values</source>
        <translation>Overlay Values</translation>
    </message>
    <message>
        <source>Graph Range</source>
        <translation>Graph Range</translation>
    </message>
    <message>
        <source>Down to RT Min</source>
        <translation>Down to RT Min</translation>
    </message>
    <message>
        <source>Down to Zero</source>
        <translation>Down to Zero</translation>
    </message>
    <message>
        <source>Show Miss As:</source>
        <translation>Show Miss As:</translation>
    </message>
    <message>
        <source>Average Filtering</source>
        <translation>Average Filtering</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Aggressive</source>
        <translation>Aggressive</translation>
    </message>
</context>
<context>
    <name>kez::TestAnalysis</name>
    <message>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Visual Analysis: %1</source>
        <translation>Visual Analysis: %1</translation>
    </message>
</context>
<context>
    <name>kez::TestBenchMenu</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Add New</source>
        <translation>Add New</translation>
    </message>
    <message>
        <source>Admin Search</source>
        <translation>Admin Search</translation>
    </message>
    <message>
        <source>Client Clear</source>
        <translation>Client Clear</translation>
    </message>
    <message>
        <source>Client Search</source>
        <translation>Client Search</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Design Bench</source>
        <translation>Design Bench</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Shuffle</translation>
    </message>
    <message>
        <source>Testing Program</source>
        <translation>Testing Program</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Progress Report</source>
        <translation>Progress Report</translation>
    </message>
    <message>
        <source>Test Bench</source>
        <translation>Test Bench</translation>
    </message>
    <message>
        <source>Clear Results</source>
        <translation>Clear Results</translation>
    </message>
    <message>
        <source>Clear Results And Protocol</source>
        <translation>Clear Results And Protocol</translation>
    </message>
    <message>
        <source>Open Slave Test Bench</source>
        <translation>Open Slave Test Bench</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Mute All Sounds</source>
        <translation>Mute All Sounds</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Contact KEZ</source>
        <translation>Contact KEZ</translation>
    </message>
    <message>
        <source>KEZ Home</source>
        <translation>KEZ Home</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>User Manual</translation>
    </message>
</context>
<context>
    <name>kez::TestExport</name>
    <message>
        <source>The database is not open.</source>
        <translation>The database is not open.</translation>
    </message>
    <message>
        <source>Test %1 is not stored.</source>
        <translation>Test %1 is not stored.</translation>
    </message>
</context>
<context>
    <name>kez::TestUpdates</name>
    <message>
        <source>The database is not open.</source>
        <translation>The database is not open.</translation>
    </message>
</context>
<context>
    <name>kez::TestingProgram</name>
    <message>
        <source>Testing Program</source>
        <translation>Testing Program</translation>
    </message>
    <message>
        <source>The test cannot run because no client is selected. You may also want to enter a comment for the test!</source>
        <translation>The test cannot run because no client is selected. You may also want to enter a comment for the test!</translation>
    </message>
    <message>
        <source>The test cannot run because no client is selected!</source>
        <translation>The test cannot run because no client is selected!</translation>
    </message>
    <message>
        <source>No Client Selected!</source>
        <translation>No Client Selected!</translation>
    </message>
    <message>
        <source>The testing program cannot start: its batch could not be saved.
%1</source>
        <translation>The testing program cannot start: its batch could not be saved.
%1</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Database Error</translation>
    </message>
    <message>
        <source>The testing program cannot run: protocol %1 does not exist, has no lights or is not a self-paced (Proactive) protocol.</source>
        <translation>The testing program cannot run: protocol %1 does not exist, has no lights or is not a self-paced (Proactive) protocol.</translation>
    </message>
    <message>
        <source>The average of %1 ms gives a time interval of %2 ms, outside %3..%4 ms: stage two cannot run.</source>
        <translation>The average of %1 ms gives a time interval of %2 ms, outside %3..%4 ms: stage two cannot run.</translation>
    </message>
    <message>
        <source>Current time interval: %1 ms</source>
        <translation>Current time interval: %1 ms</translation>
    </message>
    <message>
        <source>The testing program cannot run: protocol %1 does not exist, has no lights or is not a fixed-interval (Reactive) protocol.</source>
        <translation>The testing program cannot run: protocol %1 does not exist, has no lights or is not a fixed-interval (Reactive) protocol.</translation>
    </message>
    <message>
        <source>The next time interval would fall outside %1..%2 ms; stage two ends here.</source>
        <translation>The next time interval would fall outside %1..%2 ms; stage two ends here.</translation>
    </message>
    <message>
        <source>Excellent result; the new time interval: %1 ms</source>
        <translation>Excellent result; the new time interval: %1 ms</translation>
    </message>
    <message>
        <source>Too slow; the time interval is raised to: %1 ms</source>
        <translation>Too slow; the time interval is raised to: %1 ms</translation>
    </message>
</context>
<context>
    <name>kez::TfmTestMode1</name>
    <message>
        <source>Testing Program: Proaction</source>
        <translation>Testing Program: Proaction</translation>
    </message>
    <message>
        <source>Average Score</source>
        <translation>Average Score</translation>
    </message>
    <message>
        <source>Stage Two</source>
        <translation>Stage Two</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>kez::TfmTestMode2</name>
    <message>
        <source>Testing Program: Reaction</source>
        <translation>Testing Program: Reaction</translation>
    </message>
    <message>
        <source>Average Proaction Time:</source>
        <translation>Average Proaction Time:</translation>
    </message>
    <message>
        <source>Reaction Time to Hit All Lights:</source>
        <translation>Reaction Time to Hit All Lights:</translation>
    </message>
    <message>
        <source>View Results</source>
        <translation>View Results</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>kez::TfmTimerDisplay</name>
    <message>
        <source>Testing Program</source>
        <translation>Testing Program</translation>
    </message>
    <message>
        <source>The next test starts in</source>
        <translation>The next test starts in</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>kez::TimingCheck</name>
    <message>
        <source>Timing is exact: lights keep their interval and strikes are timed within the poll period, also with the machine busy.</source>
        <translation>Timing is exact: lights keep their interval and strikes are timed within the poll period, also with the machine busy.</translation>
    </message>
    <message>
        <source>Timing is usable but not exact: with the machine busy, lights or strike times were off by up to a few milliseconds.</source>
        <translation>Timing is usable but not exact: with the machine busy, lights or strike times were off by up to a few milliseconds.</translation>
    </message>
    <message>
        <source>Timing is not reliable on this machine as it runs now: lights or strike times were late by more than a few milliseconds, although the timers ran at real-time priority. Do not compare reaction times measured here with other benches.
What to do: close other programs (video, updates, backups), then run the check again.</source>
        <translation>Timing is not reliable on this machine as it runs now: lights or strike times were late by more than a few milliseconds, although the timers ran at real-time priority. Do not compare reaction times measured here with other benches.
What to do: close other programs (video, updates, backups), then run the check again.</translation>
    </message>
    <message>
        <source>Real-time priority</source>
        <translation>Real-time priority</translation>
    </message>
    <message>
        <source> The timer threads ran without real-time priority: see &quot;%1&quot; in the user manual (or man kez, REAL-TIME PRIORITY).</source>
        <translation> The timer threads ran without real-time priority: see &quot;%1&quot; in the user manual (or man kez, REAL-TIME PRIORITY).</translation>
    </message>
    <message>
        <source>Timing is not reliable on this machine as it runs now: lights or strike times were late by more than a few milliseconds. Do not compare reaction times measured here with other benches.
What to do:
1. Close other programs (video, updates, backups).
2. Give the trainer real-time priority: install the rtkit package (sudo apt install rtkit), or add your user to the kez-realtime group (sudo usermod -aG kez-realtime USER; &quot;%1&quot; in the user manual, or man kez, REAL-TIME PRIORITY); then log out and in.
3. Run the check again.</source>
        <translation>Timing is not reliable on this machine as it runs now: lights or strike times were late by more than a few milliseconds. Do not compare reaction times measured here with other benches.
What to do:
1. Close other programs (video, updates, backups).
2. Give the trainer real-time priority: install the rtkit package (sudo apt install rtkit), or add your user to the kez-realtime group (sudo usermod -aG kez-realtime USER; &quot;%1&quot; in the user manual, or man kez, REAL-TIME PRIORITY); then log out and in.
3. Run the check again.</translation>
    </message>
</context>
<context>
    <name>kez::TouchBoard</name>
    <message>
        <source>the 80-light panel&apos;s grid of 10 × 8</source>
        <translation>the 80-light panel&apos;s grid of 10 × 8</translation>
    </message>
    <message>
        <source>the upright 32-light panel&apos;s grid of 4 × 8</source>
        <translation>the upright 32-light panel&apos;s grid of 4 × 8</translation>
    </message>
    <message>
        <source>the landscape 32-light panel&apos;s grid of 8 × 4</source>
        <translation>the landscape 32-light panel&apos;s grid of 8 × 4</translation>
    </message>
    <message>
        <source>Lights of %1 mm with %2 mm between them do not fit a screen of %3 × %4 mm in %5.</source>
        <translation>Lights of %1 mm with %2 mm between them do not fit a screen of %3 × %4 mm in %5.</translation>
    </message>
    <message>
        <source>Even small lights leave no room with that space between them: make the space between the lights smaller.</source>
        <translation>Even small lights leave no room with that space between them: make the space between the lights smaller.</translation>
    </message>
    <message>
        <source>The largest diameter that fits is %1 mm; choose it or a smaller one, or less space between the lights.</source>
        <translation>The largest diameter that fits is %1 mm; choose it or a smaller one, or less space between the lights.</translation>
    </message>
    <message>
        <source>There is no screen to show the touch board on.</source>
        <translation>There is no screen to show the touch board on.</translation>
    </message>
    <message>
        <source>There is no screen &quot;%1&quot;. The screens of this computer, from 1: %2. Name one by its number or by its name.</source>
        <translation>There is no screen &quot;%1&quot;. The screens of this computer, from 1: %2. Name one by its number or by its name.</translation>
    </message>
</context>
<context>
    <name>kez::TouchBoardWindow</name>
    <message>
        <source>Touch Board</source>
        <translation>Touch Board</translation>
    </message>
    <message>
        <source>There is no screen to show the touch board on.</source>
        <translation>There is no screen to show the touch board on.</translation>
    </message>
    <message>
        <source>The system does not report the size of the screen %1. Enter its width and height in millimetres in Options &gt; Settings, tab &quot;Touch Board&quot;.</source>
        <translation>The system does not report the size of the screen %1. Enter its width and height in millimetres in Options &gt; Settings, tab &quot;Touch Board&quot;.</translation>
    </message>
</context>
<context>
    <name>kez::Trainer</name>
    <message>
        <source>Slave Test Bench</source>
        <translation>Slave Test Bench</translation>
    </message>
</context>
<context>
    <name>kez::TrainerIni</name>
    <message>
        <source>The folder of %1 cannot be created.</source>
        <translation>The folder of %1 cannot be created.</translation>
    </message>
    <message>
        <source>%1 could not be written (the disk may be full or read-only).</source>
        <translation>%1 could not be written (the disk may be full or read-only).</translation>
    </message>
</context>
<context>
    <name>kez::UnsavedTestKeeper</name>
    <message>
        <source>The test could not be saved to a file either (%1); it is kept in memory only.</source>
        <translation>The test could not be saved to a file either (%1); it is kept in memory only.</translation>
    </message>
    <message>
        <source>The test was saved to the file %1 and goes into the database by itself once the database is back.</source>
        <translation>The test was saved to the file %1 and goes into the database by itself once the database is back.</translation>
    </message>
    <message>
        <source>The database refuses this test, so it is not tried again now: it is left in the file %1 for you to look at, and the tests after it are stored.</source>
        <translation>The database refuses this test, so it is not tried again now: it is left in the file %1 for you to look at, and the tests after it are stored.</translation>
    </message>
</context>
<context>
    <name>kez::VirtualPanelWindow</name>
    <message>
        <source>Click a light to strike it; it stays down while the button is held.
Two lights at once: right-click (or Ctrl-click) the first to latch it down, then click the second.
The next plain click lets go of the latched lights.
Keyboard: arrow keys choose a light, Space strikes it, Enter latches it, Esc lets go.
Touch screen: strike with two fingers.</source>
        <translation>Click a light to strike it; it stays down while the button is held.
Two lights at once: right-click (or Ctrl-click) the first to latch it down, then click the second.
The next plain click lets go of the latched lights.
Keyboard: arrow keys choose a light, Space strikes it, Enter latches it, Esc lets go.
Touch screen: strike with two fingers.</translation>
    </message>
    <message>
        <source>Virtual Panel</source>
        <translation>Virtual Panel</translation>
    </message>
    <message>
        <source>Panel ID %1 (%2 lights)</source>
        <translation>Panel ID %1 (%2 lights)</translation>
    </message>
    <message>
        <source>Test mode switch (unit byte 0)</source>
        <translation>Test mode switch (unit byte 0)</translation>
    </message>
    <message>
        <source>Plugged in</source>
        <translation>Plugged in</translation>
    </message>
</context>
<context>
    <name>kez::WholeFileWriter</name>
    <message>
        <source>the disk did not take the whole file (is it full?)</source>
        <translation>the disk did not take the whole file (is it full?)</translation>
    </message>
    <message>
        <source>the file was not opened</source>
        <translation>the file was not opened</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Cannot write &quot;%1&quot;: %2</translation>
    </message>
</context>
</TS>
