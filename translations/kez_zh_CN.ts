<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>kez::BatchStore</name>
    <message>
        <source>The database gave no id for the new batch.</source>
        <translation>数据库没有为新批次给出编号。</translation>
    </message>
</context>
<context>
    <name>kez::BenchPairing</name>
    <message>
        <source>The first test bench did not answer. Close this window and open the second bench again from the first bench&apos;s menu.</source>
        <translation>主控制台没有应答。请关闭此窗口，然后从主控制台的菜单重新开启副控制台。</translation>
    </message>
</context>
<context>
    <name>kez::ClientHistoryStrip</name>
    <message>
        <source>Last Tests</source>
        <translation>最近测试</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>RT Ave</source>
        <translation>平均反应时</translation>
    </message>
    <message>
        <source>Hits</source>
        <translation>命中</translation>
    </message>
    <message>
        <source>Choose a client and a protocol to see their last tests here.</source>
        <translation>选择用户和协议后，这里显示其最近的测试。</translation>
    </message>
    <message>
        <source>No database: no history.</source>
        <translation>没有数据库：无历史记录。</translation>
    </message>
    <message>
        <source>The last tests could not be read.</source>
        <translation>无法读取最近的测试。</translation>
    </message>
    <message>
        <source>No tests of this protocol yet.</source>
        <translation>此协议尚无测试。</translation>
    </message>
    <message>
        <source>Test %1 of %2</source>
        <translation>测试 %1（%2）</translation>
    </message>
    <message>
        <source>No baseline yet: tests of a testing program and tests without hits do not count.</source>
        <translation>尚无基线：测试程序中的测试和没有命中的测试不计入。</translation>
    </message>
</context>
<context>
    <name>kez::ClientValidation</name>
    <message>
        <source>First Name not entered</source>
        <translation>未输入名字</translation>
    </message>
    <message>
        <source>The &apos;First Name&apos; field is required to add a new user: please enter the first name (given name) of the user and try again.</source>
        <translation>添加新用户必须填写“名字”：请输入用户的名字，然后重试。</translation>
    </message>
    <message>
        <source>Last Name not entered</source>
        <translation>未输入姓</translation>
    </message>
    <message>
        <source>The &apos;Last Name&apos; field is required to add a new user: please enter the last name (family name) of the user and try again.</source>
        <translation>添加新用户必须填写“姓”：请输入用户的姓氏，然后重试。</translation>
    </message>
    <message>
        <source>Objective not selected</source>
        <translation>未选择目的</translation>
    </message>
    <message>
        <source>The &apos;Objective&apos; field is required to add a new user: please select the objective (purpose for using the KEZ) and try again.</source>
        <translation>添加新用户必须选择“目的”：请选择用户使用 KEZ 的目的，然后重试。</translation>
    </message>
</context>
<context>
    <name>kez::ColourSelection</name>
    <message>
        <source>Light Intensity %1%</source>
        <translation>光点量度 %1%</translation>
    </message>
    <message>
        <source>Light Intensity</source>
        <translation>光点量度</translation>
    </message>
</context>
<context>
    <name>kez::CpuLatencyRequest</name>
    <message>
        <source>%1 could not be opened (%2): run as root or join the group the udev rule grants it to</source>
        <translation>无法打开 %1（%2）：请以 root 身份运行，或加入 udev 规则所授权的用户组</translation>
    </message>
    <message>
        <source>%1 could not be opened (%2)</source>
        <translation>无法打开 %1（%2）</translation>
    </message>
    <message>
        <source>%1 refused the request (%2)</source>
        <translation>%1 拒绝了请求（%2）</translation>
    </message>
    <message>
        <source>held through %1</source>
        <translation>通过 %1 保持</translation>
    </message>
</context>
<context>
    <name>kez::CueSounds</name>
    <message>
        <source>No sound output could be opened. The trainer runs on without sound cues; check the speakers or the sound settings of the computer and start the trainer again to hear them.</source>
        <translation>无法打开声音输出。训练程序将在没有声音提示的情况下继续运行；请检查扬声器或计算机的声音设置，然后重新启动训练程序以听到提示音。</translation>
    </message>
    <message>
        <source>KEZ Sound</source>
        <translation>KEZ 声音</translation>
    </message>
</context>
<context>
    <name>kez::Database</name>
    <message>
        <source>%1: the database file %2 is damaged. Restore it from a backup; do not install a new one over it, that would lose this station&apos;s tests.</source>
        <translation>%1：数据库文件 %2 已损坏。请从备份恢复；不要在它上面安装新的数据库，那样会丢失本工作站的测试。</translation>
    </message>
    <message>
        <source>%1: the database file %2 cannot be used; check that it may be read and written and that its disk is mounted.</source>
        <translation>%1：无法使用数据库文件 %2；请检查它是否可读写，以及所在磁盘是否已挂载。</translation>
    </message>
    <message>
        <source>The database file %1 does not exist; install it with kezctl install-db.</source>
        <translation>数据库文件 %1 不存在；请用 kezctl install-db 安装。</translation>
    </message>
    <message>
        <source>The PostgreSQL driver of Qt is not installed (Debian package libqt6sql6-psql).</source>
        <translation>未安装 Qt 的 PostgreSQL 驱动（Debian 软件包 libqt6sql6-psql）。</translation>
    </message>
    <message>
        <source>Cannot reach the database server (%1, from %2): %3</source>
        <translation>无法连接数据库服务器（%1，来自 %2）：%3</translation>
    </message>
    <message>
        <source>The database server could not be read: %1</source>
        <translation>无法读取数据库服务器：%1</translation>
    </message>
    <message>
        <source>The server database (%1) has no trainer tables yet; install them with kezctl install-db --server.</source>
        <translation>服务器数据库（%1）还没有训练系统的数据表；请用 kezctl install-db --server 安装。</translation>
    </message>
    <message>
        <source>The database file %1 is in use by another program that holds it locked; try again when that program has finished (the file is not harmed).</source>
        <translation>数据库文件 %1 正被另一个程序锁定使用；请等该程序结束后再试（文件没有受损）。</translation>
    </message>
    <message>
        <source>%1: the file %2 is not a database the trainer can read: it is damaged, or another file was put at its place. If it holds this station&apos;s tests, restore it from a backup; otherwise move it away, and a new database can be made there. Do not install a new one over it, that would lose this station&apos;s tests.</source>
        <translation>%1：文件 %2 不是训练器能读取的数据库：它已损坏，或者有别的文件放在了它的位置上。如果其中保存着本工作站的测试，请从备份中恢复；否则请把它移走，之后可以在那里建立新的数据库。不要在它上面安装新的数据库，那样会丢失本工作站的测试。</translation>
    </message>
</context>
<context>
    <name>kez::DatabaseServerConfig</name>
    <message>
        <source>&apos;%1&apos; is not key=value</source>
        <translation>“%1”不是 键=值 的形式</translation>
    </message>
    <message>
        <source>the value of &apos;%1&apos; has no closing quote</source>
        <translation>“%1”的值缺少结束引号</translation>
    </message>
    <message>
        <source>Cannot read the database server file %1: %2</source>
        <translation>无法读取数据库服务器文件 %1：%2</translation>
    </message>
    <message>
        <source>The database server configuration %1 cannot be used: %2.</source>
        <translation>无法使用数据库服务器配置 %1：%2。</translation>
    </message>
    <message>
        <source>it holds a password; keep the password in ~/.pgpass (or the file PGPASSFILE names) or in the server&apos;s service file instead</source>
        <translation>其中含有密码；请把密码放在 ~/.pgpass（或 PGPASSFILE 指定的文件）或服务器的服务文件中</translation>
    </message>
    <message>
        <source>the station name contains &apos;;&apos;</source>
        <translation>工作站名称中含有“;”</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a connection setting the trainer takes (it takes %2 and station)</source>
        <translation>“%1”不是训练系统接受的连接设置（可用的有 %2 和 station）</translation>
    </message>
    <message>
        <source>the value of &apos;%1&apos; contains &apos;;&apos;</source>
        <translation>“%1”的值中含有“;”</translation>
    </message>
    <message>
        <source>it names no server (give at least host, dbname or service)</source>
        <translation>其中没有指定服务器（至少给出 host、dbname 或 service）</translation>
    </message>
</context>
<context>
    <name>kez::DesignDialogBoxes</name>
    <message>
        <source>Protocol Not Saved!</source>
        <translation>协议未保存！</translation>
    </message>
    <message>
        <source>The protocol is not saved! Do you want to save it?</source>
        <translation>协议未保存！ 你想保存它吗？</translation>
    </message>
    <message>
        <source>Import .KZP Protocol</source>
        <translation>有导入KZP计划</translation>
    </message>
    <message>
        <source>KEZ protocol files (*.kzp)</source>
        <translation>KEZ 计划文件 (*.kzp)</translation>
    </message>
</context>
<context>
    <name>kez::DialogReportPrinter</name>
    <message>
        <source>The printer could not start the job. Check that it is ready and try again.</source>
        <translation>打印机无法开始打印任务。请检查打印机是否就绪，然后重试。</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Drawing &quot;%1&quot; ...</source>
        <translation>正在绘制“%1”……</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancelling the printing ...</source>
        <translation>正在取消打印……</translation>
    </message>
    <message>
        <source>%1 of %2 pages printed</source>
        <translation>已打印 %1 页，共 %2 页</translation>
    </message>
    <message>
        <source>The printing was cancelled; nothing was sent to the printer.</source>
        <translation>打印已取消；没有任何内容发送到打印机。</translation>
    </message>
    <message>
        <source>The printing was cancelled; &quot;%1&quot; was not written.</source>
        <translation>打印已取消；“%1”未写入。</translation>
    </message>
</context>
<context>
    <name>kez::ExportProgress</name>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>%1 of %2 files written</source>
        <translation>已写入 %1 / %2 个文件</translation>
    </message>
    <message>
        <source>%1 of %2 rows written</source>
        <translation>已写入 %1 / %2 行</translation>
    </message>
    <message>
        <source>Cancelling the export ...</source>
        <translation>正在取消导出……</translation>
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
        <translation>未中 %1</translation>
    </message>
    <message>
        <source>Left - Right</source>
        <translation>左 - 右</translation>
    </message>
    <message>
        <source>Upper - Lower</source>
        <translation>上 - 下</translation>
    </message>
    <message>
        <source>Quadrants</source>
        <translation>象限</translation>
    </message>
    <message>
        <source>Rings (centre to edge)</source>
        <translation>环（由中心到边缘）</translation>
    </message>
    <message>
        <source>%1: %2, %3 miss</source>
        <translation>%1：%2，未中 %3</translation>
    </message>
    <message>
        <source>left slower by %1 ms (97.5% %2 to %3): clear</source>
        <translation>左侧较慢 %1 ms（97.5% 区间 %2 至 %3）：明确</translation>
    </message>
    <message>
        <source>right slower by %1 ms (97.5% %2 to %3): clear</source>
        <translation>右侧较慢 %1 ms（97.5% 区间 %2 至 %3）：明确</translation>
    </message>
    <message>
        <source>possibly left slower by %1 ms (97.5% %2 to %3)</source>
        <translation>可能左侧较慢 %1 ms（97.5% 区间 %2 至 %3）</translation>
    </message>
    <message>
        <source>possibly right slower by %1 ms (97.5% %2 to %3)</source>
        <translation>可能右侧较慢 %1 ms（97.5% 区间 %2 至 %3）</translation>
    </message>
    <message>
        <source>left - right %1 ms (97.5% %2 to %3)</source>
        <translation>左 - 右 %1 ms（97.5% 区间 %2 至 %3）</translation>
    </message>
    <message>
        <source>left - right: too few hits (%1 left, %2 right; %3 each needed)</source>
        <translation>左 - 右：击中太少（左 %1，右 %2；每侧需 %3）</translation>
    </message>
    <message>
        <source>more misses on the left (%1 of %2 against %3 of %4, p %5)</source>
        <translation>左侧未中更多（%2 次中 %1 次，对比 %4 次中 %3 次，p %5）</translation>
    </message>
    <message>
        <source>more misses on the right (%1 of %2 against %3 of %4, p %5)</source>
        <translation>右侧未中更多（%2 次中 %1 次，对比 %4 次中 %3 次，p %5）</translation>
    </message>
    <message>
        <source>upper slower by %1 ms (97.5% %2 to %3): clear</source>
        <translation>上方较慢 %1 ms（97.5% 区间 %2 至 %3）：明确</translation>
    </message>
    <message>
        <source>lower slower by %1 ms (97.5% %2 to %3): clear</source>
        <translation>下方较慢 %1 ms（97.5% 区间 %2 至 %3）：明确</translation>
    </message>
    <message>
        <source>possibly upper slower by %1 ms (97.5% %2 to %3)</source>
        <translation>可能上方较慢 %1 ms（97.5% 区间 %2 至 %3）</translation>
    </message>
    <message>
        <source>possibly lower slower by %1 ms (97.5% %2 to %3)</source>
        <translation>可能下方较慢 %1 ms（97.5% 区间 %2 至 %3）</translation>
    </message>
    <message>
        <source>upper - lower %1 ms (97.5% %2 to %3)</source>
        <translation>上 - 下 %1 ms（97.5% 区间 %2 至 %3）</translation>
    </message>
    <message>
        <source>upper - lower: too few hits (%1 upper, %2 lower; %3 each needed)</source>
        <translation>上 - 下：击中太少（上 %1，下 %2；每侧需 %3）</translation>
    </message>
    <message>
        <source>more misses in the upper half (%1 of %2 against %3 of %4, p %5)</source>
        <translation>上半部分未中更多（%2 次中 %1 次，对比 %4 次中 %3 次，p %5）</translation>
    </message>
    <message>
        <source>more misses in the lower half (%1 of %2 against %3 of %4, p %5)</source>
        <translation>下半部分未中更多（%2 次中 %1 次，对比 %4 次中 %3 次，p %5）</translation>
    </message>
    <message>
        <source>edge slower than centre by %1 ms (95% %2 to %3): clear</source>
        <translation>边缘比中心慢 %1 ms（95% 区间 %2 至 %3）：明确</translation>
    </message>
    <message>
        <source>centre slower than edge by %1 ms (95% %2 to %3): clear</source>
        <translation>中心比边缘慢 %1 ms（95% 区间 %2 至 %3）：明确</translation>
    </message>
    <message>
        <source>possibly edge slower than centre by %1 ms (95% %2 to %3)</source>
        <translation>可能边缘比中心慢 %1 ms（95% 区间 %2 至 %3）</translation>
    </message>
    <message>
        <source>possibly centre slower than edge by %1 ms (95% %2 to %3)</source>
        <translation>可能中心比边缘慢 %1 ms（95% 区间 %2 至 %3）</translation>
    </message>
    <message>
        <source>edge - centre %1 ms (95% %2 to %3)</source>
        <translation>边缘 - 中心 %1 ms（95% 区间 %2 至 %3）</translation>
    </message>
    <message>
        <source>ring trend: needs %1 rings with 2 hits each (%2 here)</source>
        <translation>环趋势：需要 %1 个环各有 2 次击中（此处 %2 个）</translation>
    </message>
    <message>
        <source>the lights of this protocol do not separate left from upper: no side figures</source>
        <translation>此训练计划的灯无法区分左和上：没有两侧的数值</translation>
    </message>
    <message>
        <source>times include the reach from the previous light</source>
        <translation>时间包含从上一个灯伸手过来的过程</translation>
    </message>
</context>
<context>
    <name>kez::InterfaceTranslation</name>
    <message>
        <source>en</source>
        <extracomment>The code of the language this translation is in, as the translation files are named.</extracomment>
        <translation>zh_CN</translation>
    </message>
</context>
<context>
    <name>kez::PanelDetector</name>
    <message>
        <source>KEZ Not Connected</source>
        <translation>KEZ 未连接</translation>
    </message>
    <message>
        <source>KEZ %1 Connected ID:%2</source>
        <translation>KEZ %1 连接的 ID:%2</translation>
    </message>
    <message>
        <source>KEZ %1 Connected</source>
        <translation>KEZ %1 连接的</translation>
    </message>
    <message>
        <source>KEZ Panel In Test Mode!</source>
        <translation>KEZ面板在测试模式！</translation>
    </message>
    <message>
        <source>When the diagnostics are done, take the KEZ panel out of test mode with the switches on the panel, then click OK to go on.</source>
        <translation>完成诊断后，请通过更改面板上的开关设置使KEZ面板退出测试模式，然后单击确定继续。</translation>
    </message>
</context>
<context>
    <name>kez::PeerLink</name>
    <message>
        <source>The other test bench has closed; the benches are no longer linked.</source>
        <translation>另一个控制台已关闭；两个控制台不再连接。</translation>
    </message>
    <message>
        <source>The other test bench stopped answering; the benches are no longer linked.</source>
        <translation>另一个控制台不再应答；两个控制台不再连接。</translation>
    </message>
    <message>
        <source>The other test bench did not carry out a command in time; the benches are no longer linked.</source>
        <translation>另一个控制台未能按时执行命令；两个控制台不再连接。</translation>
    </message>
    <message>
        <source>The other test bench sent data this program does not understand; the benches are no longer linked.</source>
        <translation>另一个控制台发来了本程序无法识别的数据；两个控制台不再连接。</translation>
    </message>
    <message>
        <source>The other test bench sent far more data than a test bench sends; the benches are no longer linked.</source>
        <translation>另一个控制台发来的数据远超控制台正常发送的数量；两个控制台不再连接。</translation>
    </message>
    <message>
        <source>The link to the other test bench was closed.</source>
        <translation>与另一个控制台的连接已关闭。</translation>
    </message>
    <message>
        <source>No first test bench answers on channel &quot;%1&quot; (%2). Close this window and open the second bench again from the first bench&apos;s menu.</source>
        <translation>通道“%1”上没有主控制台应答（%2）。请关闭此窗口，然后从主控制台的菜单重新开启副控制台。</translation>
    </message>
    <message>
        <source>Channel &quot;%1&quot; belongs to another user; this bench will not link to it.</source>
        <translation>通道“%1”属于其他用户；本控制台不会与其连接。</translation>
    </message>
</context>
<context>
    <name>kez::PeerListener</name>
    <message>
        <source>The channel for a second test bench could not be opened (%1); the second bench is not available in this session.</source>
        <translation>无法打开副控制台的通道（%1）；本次运行中无法使用副控制台。</translation>
    </message>
</context>
<context>
    <name>kez::ProgramStanding</name>
    <message>
        <source>Next: run %1 after a %2 s rest</source>
        <translation>下一步：休息 %2 秒后进行第 %1 次</translation>
    </message>
    <message>
        <source>Stage 1 of 2: Proaction</source>
        <translation>阶段 1 / 2：Proaction</translation>
    </message>
    <message>
        <source>Average of runs %1 to %2: %3 ms</source>
        <translation>第 %1 至 %2 次的平均值：%3 ms</translation>
    </message>
    <message>
        <source>Next: the Proaction result</source>
        <translation>下一步：Proaction 结果</translation>
    </message>
    <message>
        <source>Run %1 / %2: counts toward the average</source>
        <translation>第 %1 / %2 次：计入平均值</translation>
    </message>
    <message>
        <source>Run %1 / %2: practice, not counted</source>
        <translation>第 %1 / %2 次：练习，不计入</translation>
    </message>
    <message>
        <source>Next: run %1 starts in a moment</source>
        <translation>下一步：第 %1 次马上开始</translation>
    </message>
    <message>
        <source>Stage 2 of 2: Reaction</source>
        <translation>阶段 2 / 2：Reaction</translation>
    </message>
    <message>
        <source>Block %1 at %2 ms</source>
        <translation>第 %1 组（%2 ms）</translation>
    </message>
    <message>
        <source>Next: run 1 when the countdown ends</source>
        <translation>下一步：倒计时结束后进行第 1 次</translation>
    </message>
    <message>
        <source>Block %1 passed at %2 ms</source>
        <translation>第 %1 组在 %2 ms 通过</translation>
    </message>
    <message>
        <source>Block %1 not passed at %2 ms</source>
        <translation>第 %1 组在 %2 ms 未通过</translation>
    </message>
    <message>
        <source>Next: a countdown, then block %1 at %2 ms</source>
        <translation>下一步：倒计时后进行第 %1 组（%2 ms）</translation>
    </message>
    <message>
        <source>Threshold: %1 ms</source>
        <translation>阈值：%1 ms</translation>
    </message>
    <message>
        <source>No interval was passed</source>
        <translation>没有通过任何时间间隔</translation>
    </message>
    <message>
        <source>Next: the Reaction result</source>
        <translation>下一步：Reaction 结果</translation>
    </message>
    <message>
        <source>Next: this run decides the block</source>
        <translation>下一步：本次决定这一组的结果</translation>
    </message>
    <message>
        <source>Next: this run may decide the block</source>
        <translation>下一步：本次可能决定这一组的结果</translation>
    </message>
    <message>
        <source>Block %1, run %2 of up to %3: %4 of %5 passed at %6 ms</source>
        <translation>第 %1 组，第 %2 次，最多 %3 次：在 %6 ms 已通过 %4 / %5 次</translation>
    </message>
</context>
<context>
    <name>kez::ProgramStandingPanel</name>
    <message>
        <source>Testing Program</source>
        <translation>测试程序</translation>
    </message>
</context>
<context>
    <name>kez::ProgressSummary</name>
    <message>
        <source>First average response time</source>
        <translation>首次平均响应时间</translation>
    </message>
    <message>
        <source>Last average response time</source>
        <translation>最后的平均响应时间</translation>
    </message>
    <message>
        <source>First average response time %1mS</source>
        <translation>首次平均响应时间 %1mS</translation>
    </message>
    <message>
        <source>Last average response time %1mS</source>
        <translation>最后的平均响应时间 %1mS</translation>
    </message>
    <message>
        <source>Tick the tests of one protocol to see left - right over time.</source>
        <translation>勾选同一训练计划的测试，即可看到左右差随时间的变化。</translation>
    </message>
    <message>
        <source>Left - right over time needs the tests of one protocol: tick only those.</source>
        <translation>左右差随时间的变化需要同一训练计划的测试：请只勾选这些测试。</translation>
    </message>
    <message>
        <source>+%1 ms left slower</source>
        <translation>+%1 ms 左侧较慢</translation>
    </message>
    <message>
        <source>-%1 ms right slower</source>
        <translation>-%1 ms 右侧较慢</translation>
    </message>
    <message>
        <source>speed +%1 % since the first ticked test (%2 → %3 ms)</source>
        <translation>速度 +%1 %（自首次勾选的测试起：%2 → %3 ms）</translation>
    </message>
    <message>
        <source>slower by %1 % since the first ticked test (%2 → %3 ms)</source>
        <translation>变慢 %1 %（自首次勾选的测试起：%2 → %3 ms）</translation>
    </message>
    <message>
        <source>no change since the first ticked test (%1 → %2 ms)</source>
        <translation>无变化（自首次勾选的测试起：%1 → %2 ms）</translation>
    </message>
</context>
<context>
    <name>kez::ProtocolChooser</name>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>kez::ProtocolDesign</name>
    <message>
        <source>Grid Full</source>
        <translation>电网已满</translation>
    </message>
    <message>
        <source>The grid is full; try another option.</source>
        <translation>网格已满，请尝试更换选项</translation>
    </message>
    <message>
        <source>Light Intensity %1%</source>
        <translation>光点量度 %1%</translation>
    </message>
</context>
<context>
    <name>kez::ProtocolFile</name>
    <message>
        <source>%1, line %2: %3 %4 of the file&apos;s steps were read; the import stopped.</source>
        <translation>%1，第 %2 行：%3 已读入文件的 %4 个步骤；导入已停止。</translation>
    </message>
    <message>
        <source>the file is empty; it must start with the number of description lines.</source>
        <translation>文件为空；文件必须以说明行数开头。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not the number of description lines plus one (1 or more).</source>
        <translation>“%1”不是说明行数加一（1 或更大）。</translation>
    </message>
    <message>
        <source>the file ends before the step count expected on line %1.</source>
        <translation>文件在第 %1 行应有的步骤数之前就结束了。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a step count.</source>
        <translation>“%1”不是步骤数。</translation>
    </message>
    <message>
        <source>the file announces %1 steps; a protocol file holds at most 9,999 steps. Split it into shorter protocols.</source>
        <translation>文件声明了 %1 个步骤；计划文件最多只能有 9,999 个步骤。请将其拆分为较短的计划。</translation>
    </message>
    <message>
        <source>the file announces %1 steps but ends early.</source>
        <translation>文件声明了 %1 个步骤，但提前结束了。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a step (Q,L or NQ,L).</source>
        <translation>“%1”不是步骤（Q,L 或 NQ,L）。</translation>
    </message>
    <message>
        <source>light %1,%2 is not on this panel (%3).</source>
        <translation>光点 %1,%2 不在此面板上（%3）。</translation>
    </message>
    <message>
        <source>Cannot open the protocol file %1: %2.</source>
        <translation>无法打开计划文件 %1：%2。</translation>
    </message>
    <message>
        <source>the file is UTF-16 text; save it as UTF-8 (or in the Chinese 8-bit code page) and import it again.</source>
        <translation>文件是 UTF-16 文本；请将其另存为 UTF-8（或中文 8 位代码页）后重新导入。</translation>
    </message>
    <message>
        <source>the file is larger than %1 MB; a protocol file of 9,999 steps and a 64 KB description is far smaller.</source>
        <translation>文件大于 %1 MB；即使有 9,999 个步骤和 64 KB 的描述，计划文件也远比这小。</translation>
    </message>
    <message>
        <source>the description lines from line 2 on hold more than %1 characters; a protocol&apos;s description is at most 64 KB.</source>
        <translation>从第 2 行起的描述行超过 %1 个字符；训练计划的描述最多 64 KB。</translation>
    </message>
    <message>
        <source>the name is %1 characters long; a protocol&apos;s name is at most %2 characters.</source>
        <translation>名称长 %1 个字符；训练计划的名称最多 %2 个字符。</translation>
    </message>
    <message>
        <source>the description takes %1 bytes; a protocol&apos;s description is at most %2 bytes (64 KB).</source>
        <translation>描述占 %1 字节；训练计划的描述最多 %2 字节（64 KB）。</translation>
    </message>
    <message>
        <source>the file announces %1 steps but holds %2 step lines; correct the step count on line %3 (the number of steps plus one) or remove the lines after the last step.</source>
        <translation>文件声明了 %1 个步骤，却有 %2 个步骤行；请改正第 %3 行的步骤数（步骤数加一），或删除最后一个步骤之后的行。</translation>
    </message>
    <message>
        <source>Cannot read the protocol file %1: %2.</source>
        <translation>无法读取计划文件 %1：%2。</translation>
    </message>
    <message>
        <source>the file is UTF-32 text; save it as UTF-8 (or in the Chinese 8-bit code page) and import it again.</source>
        <translation>文件是 UTF-32 文本；请将其另存为 UTF-8（或中文 8 位代码页）后重新导入。</translation>
    </message>
</context>
<context>
    <name>kez::ProtocolFileHeader</name>
    <message>
        <source>80-light</source>
        <translation>80 光点</translation>
    </message>
    <message>
        <source>upright 32-light</source>
        <translation>竖放 32 光点</translation>
    </message>
    <message>
        <source>landscape 32-light</source>
        <translation>横放 32 光点</translation>
    </message>
    <message>
        <source>a panel type is 0, 1 or 2</source>
        <translation>面板类型应为 0、1 或 2</translation>
    </message>
    <message>
        <source>a mode is 0..7</source>
        <translation>模式应为 0..7</translation>
    </message>
    <message>
        <source>an interval is 100..9990 ms</source>
        <translation>时间间隔应为 100..9990 ms</translation>
    </message>
    <message>
        <source>a random range is MIN-MAX, each 100..9990 ms, MIN not above MAX</source>
        <translation>随机范围应为 MIN-MAX，每个值 100..9990 ms，且 MIN 不大于 MAX</translation>
    </message>
    <message>
        <source>an intensity is 1..10</source>
        <translation>光点量度应为 1..10</translation>
    </message>
    <message>
        <source>a colour is a code 0..4 and two colour values</source>
        <translation>颜色应为一个 0..4 的代码和两个颜色值</translation>
    </message>
    <message>
        <source>an adjacency is X Y, each -2..2</source>
        <translation>光点对偏移应为 X Y，每个值 -2..2</translation>
    </message>
    <message>
        <source>%1, line %2: &apos;%3&apos; was not read as a setting (%4); it stays in the description.</source>
        <translation>%1，第 %2 行：“%3”未作为设置读入（%4）；它保留在说明中。</translation>
    </message>
    <message>
        <source>%1 is a protocol for the %2 panel; this design bench lays out the %3 panel, on which its steps would name other lights. Nothing was imported: import the file on a bench with the %2 panel.</source>
        <translation>%1 是用于%2面板的计划；此编程面板显示的是%3面板，计划中的步骤在该面板上会指向其他光点。未导入任何内容：请在使用%2面板的训练台上导入该文件。</translation>
    </message>
</context>
<context>
    <name>kez::ProtocolStore</name>
    <message>
        <source>The protocol has no name. Give it a name and save again.</source>
        <translation>计划没有名称。请输入名称后再次保存。</translation>
    </message>
    <message>
        <source>Panel type %1 is not 0 (80 lights), 1 (32 upright) or 2 (32 on its side).</source>
        <translation>面板类型 %1 不是 0（80 光点）、1（32 光点竖放）或 2（32 光点横放）。</translation>
    </message>
    <message>
        <source>The protocol has no steps. Add lights to the sequence and save again.</source>
        <translation>计划没有步骤。请在光点顺序中添加光点后再次保存。</translation>
    </message>
    <message>
        <source>Mode %1 is not a test mode (0..7).</source>
        <translation>模式 %1 不是训练模式（0..7）。</translation>
    </message>
    <message>
        <source>Light %1,%2 is not on this panel type.</source>
        <translation>光点 %1,%2 不在此面板类型上。</translation>
    </message>
    <message>
        <source>The protocol has no-go steps (N%1,%2) but its mode is not a Go/No-Go mode. Choose Reactive Go No-Go (6) or Reactive Random Go No-Go (7).</source>
        <translation>计划含有规避步骤（N%1,%2），但其模式不是决策训练模式。请选择 Reactive Go No-Go (6) 或 Reactive Random Go No-Go (7)。</translation>
    </message>
    <message>
        <source>Intervals must be 100..9990 ms.</source>
        <translation>时间间隔必须为 100..9990 ms。</translation>
    </message>
    <message>
        <source>The intensity must be 1..10.</source>
        <translation>光点量度必须为 1..10。</translation>
    </message>
    <message>
        <source>Colour codes must be 0..4.</source>
        <translation>颜色代码必须为 0..4。</translation>
    </message>
    <message>
        <source>The go and no-go colours may not be the same basic colour.</source>
        <translation>目标颜色和非目标颜色不能是同一种基本颜色。</translation>
    </message>
    <message>
        <source>The adjacent-light offset must be -2..2.</source>
        <translation>光点对偏移必须为 -2..2。</translation>
    </message>
    <message>
        <source>Adjacent-light offset X:0, Y:0 pairs every light with itself, and mode %1 lights two lights at a time. Choose another offset.</source>
        <translation>光点对偏移 X:0, Y:0 会让每个光点与自身配对，而模式 %1 每次点亮两个光点。请选择其他偏移。</translation>
    </message>
    <message>
        <source>Random interval: the minimum %1 ms is above the maximum %2 ms, and mode %3 draws its intervals from that range. Make the minimum at most the maximum.</source>
        <translation>随机间隔：最小值 %1 ms 大于最大值 %2 ms，而模式 %3 从该范围中抽取时间间隔。请使最小值不大于最大值。</translation>
    </message>
    <message>
        <source>There is no protocol %1.</source>
        <translation>不存在计划 %1。</translation>
    </message>
    <message>
        <source>The name is %1 characters long; a protocol&apos;s name is at most %2 characters. Shorten it and save again.</source>
        <translation>名称长 %1 个字符；训练计划的名称最多 %2 个字符。请缩短后再保存。</translation>
    </message>
    <message>
        <source>The description takes %1 bytes; a protocol&apos;s description is at most %2 bytes (64 KB). Shorten it and save again.</source>
        <translation>描述占 %1 字节；训练计划的描述最多 %2 字节（64 KB）。请缩短后再保存。</translation>
    </message>
</context>
<context>
    <name>kez::QtExportDialogs</name>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>警告!</translation>
    </message>
    <message>
        <source>The result file already exists. Overwrite it?</source>
        <translation>结果文件已经存在！ 覆盖现有文件？</translation>
    </message>
</context>
<context>
    <name>kez::RealChange</name>
    <message>
        <source>Test %1 is not in the series of client %2 on protocol %3, so it cannot be part of the baseline.</source>
        <translation>测试 %1 不在客户 %2 使用方案 %3 的系列中，不能作为基线的一部分。</translation>
    </message>
    <message>
        <source>The baseline has settled</source>
        <translation>基线已稳定</translation>
    </message>
    <message>
        <source>The baseline is still moving</source>
        <translation>基线仍在变化</translation>
    </message>
    <message>
        <source>not enough tests (%1)</source>
        <translation>测试次数不足（%1）</translation>
    </message>
    <message>
        <source>real change</source>
        <translation>真实变化</translation>
    </message>
    <message>
        <source>within normal variation</source>
        <translation>在正常波动范围内</translation>
    </message>
    <message>
        <source>Baseline: %1 ms (mean of tests %2)</source>
        <translation>基线：%1 ms（测试 %2 的平均值）</translation>
    </message>
    <message>
        <source>Normal variation: %1 to %2 ms</source>
        <translation>正常波动范围：%1 至 %2 ms</translation>
    </message>
    <message>
        <source>Not in a series: the protocol was changed on the bench</source>
        <translation>不计入系列：测试台上修改过方案</translation>
    </message>
    <message>
        <source>Not in a series: a test of a testing program</source>
        <translation>不计入系列：测试程序中的测试</translation>
    </message>
    <message>
        <source>Not in a series: the test has no RT Ave</source>
        <translation>不计入系列：该测试没有 RT Ave</translation>
    </message>
    <message>
        <source>too few clients for norms (%1)</source>
        <translation>客户太少，无法给出常模（%1）</translation>
    </message>
    <message>
        <source>Clinic norms (n = %1): P10 %2 ms, P25 %3 ms, P50 %4 ms, P75 %5 ms, P90 %6 ms</source>
        <translation>本机构常模（n = %1）：P10 %2 ms，P25 %3 ms，P50 %4 ms，P75 %5 ms，P90 %6 ms</translation>
    </message>
    <message>
        <source>no change (0 ms)</source>
        <translation>无变化（0 ms）</translation>
    </message>
    <message>
        <source>faster by %1 ms</source>
        <translation>快了 %1 ms</translation>
    </message>
    <message>
        <source>faster by %1 ms (%2 %)</source>
        <translation>快了 %1 ms（%2 %）</translation>
    </message>
    <message>
        <source>slower by %1 ms</source>
        <translation>慢了 %1 ms</translation>
    </message>
    <message>
        <source>slower by %1 ms (%2 %)</source>
        <translation>慢了 %1 ms（%2 %）</translation>
    </message>
    <message>
        <source>Change against the baseline: %1</source>
        <translation>相对基线的变化：%1</translation>
    </message>
    <message>
        <source>faster, possibly still learning</source>
        <translation>变快，可能仍在学习</translation>
    </message>
    <message>
        <source>Change against the baseline: %1: %2</source>
        <translation>相对基线的变化：%1：%2</translation>
    </message>
    <message>
        <source>from %1 pairs of this clinic&apos;s tests (df %2)</source>
        <translation>来自本机构 %1 对测试（df %2）</translation>
    </message>
    <message>
        <source>from this client&apos;s %1 tests (df %2)</source>
        <translation>来自该客户的 %1 次测试（df %2）</translation>
    </message>
    <message>
        <source>Typical error: %1 ms %2; smallest real change: %3 ms</source>
        <translation>典型误差：%1 ms，%2；最小真实变化：%3 ms</translation>
    </message>
    <message>
        <source>This test alone: faster than %1 % of the clinic&apos;s clients (n = %2)</source>
        <translation>仅看本次测试：快于本机构 %1 % 的客户（n = %2）</translation>
    </message>
    <message>
        <source>Faster than %1 % of the clinic&apos;s %2 other clients (this client&apos;s median %3 ms over %4 tests)</source>
        <translation>快于本机构其他 %2 名客户中的 %1 %（该客户 %4 次测试的中位数为 %3 ms）</translation>
    </message>
    <message>
        <source>too few other clients to compare with (%1)</source>
        <translation>可比较的其他客户太少（%1）</translation>
    </message>
</context>
<context>
    <name>kez::RealtimeKit</name>
    <message>
        <source>the service is not running on the system bus</source>
        <translation>该服务未在系统总线上运行</translation>
    </message>
    <message>
        <source>the service did not answer</source>
        <translation>该服务没有应答</translation>
    </message>
    <message>
        <source>the service&apos;s %1 is not a number</source>
        <translation>该服务的 %1 不是数字</translation>
    </message>
    <message>
        <source>no system D-Bus (%1)</source>
        <translation>没有系统 D-Bus（%1）</translation>
    </message>
</context>
<context>
    <name>kez::RealtimePriority</name>
    <message>
        <source>real-time (SCHED_FIFO %1, set by the trainer)</source>
        <translation>实时（SCHED_FIFO %1，由训练程序设置）</translation>
    </message>
    <message>
        <source>real-time (priority %1, granted by RealtimeKit)</source>
        <translation>实时（优先级 %1，由 RealtimeKit 授予）</translation>
    </message>
    <message>
        <source>normal (no real-time priority)</source>
        <translation>普通（无实时优先级）</translation>
    </message>
    <message>
        <source>SCHED_FIFO not permitted (not root, no rtprio limit)</source>
        <translation>不允许 SCHED_FIFO（不是 root，也没有 rtprio 限额）</translation>
    </message>
    <message>
        <source>SCHED_FIFO failed: %1</source>
        <translation>SCHED_FIFO 失败：%1</translation>
    </message>
    <message>
        <source>cannot read RLIMIT_RTTIME: %1</source>
        <translation>无法读取 RLIMIT_RTTIME：%1</translation>
    </message>
    <message>
        <source>cannot set RLIMIT_RTTIME: %1</source>
        <translation>无法设置 RLIMIT_RTTIME：%1</translation>
    </message>
    <message>
        <source>SCHED_FIFO set by the trainer itself</source>
        <translation>SCHED_FIFO 由训练程序自行设置</translation>
    </message>
    <message>
        <source>no RealtimeKit route</source>
        <translation>没有 RealtimeKit 途径</translation>
    </message>
    <message>
        <source>RealtimeKit unavailable: %1</source>
        <translation>RealtimeKit 不可用：%1</translation>
    </message>
    <message>
        <source>RealtimeKit grants no real-time priority (its maximum is %1)</source>
        <translation>RealtimeKit 不授予实时优先级（其上限为 %1）</translation>
    </message>
    <message>
        <source>RealtimeKit not asked: %1</source>
        <translation>未向 RealtimeKit 请求：%1</translation>
    </message>
    <message>
        <source>RealtimeKit refused: %1</source>
        <translation>RealtimeKit 拒绝：%1</translation>
    </message>
    <message>
        <source>granted by RealtimeKit (at most %1 us of CPU without sleeping)</source>
        <translation>由 RealtimeKit 授予（不休眠时最多占用 CPU %1 微秒）</translation>
    </message>
</context>
<context>
    <name>kez::RepeatTest</name>
    <message>
        <source>Test %1 is no longer stored.</source>
        <translation>测试 %1 已不在数据库中。</translation>
    </message>
    <message>
        <source>Repeat Test!</source>
        <translation>重复测试！</translation>
    </message>
    <message>
        <source>The client and the protocol are loaded on the test bench.</source>
        <translation>客户端和协议已加载到测试台</translation>
    </message>
    <message>
        <source>The client and the modified protocol are loaded on the test bench.</source>
        <translation>客户端和修改后的协议已加载到测试台</translation>
    </message>
</context>
<context>
    <name>kez::ReportPage</name>
    <message>
        <source>… %1 more</source>
        <translation>…… 另有 %1 行</translation>
    </message>
    <message>
        <source>Spatial Heat Map</source>
        <translation>空间热力图</translation>
    </message>
    <message>
        <source>Reaction Time vs Time</source>
        <translation>反应时长随时间变化图</translation>
    </message>
    <message>
        <source>Total Time</source>
        <translation>总时间</translation>
    </message>
    <message>
        <source>Reaction Time Distribution (Consistency)</source>
        <translation>反应时长频率分布（反应一致性）</translation>
    </message>
    <message>
        <source>Visual Field</source>
        <translation>视野</translation>
    </message>
    <message>
        <source>Client Progress Report: %1</source>
        <translation>训练进程报告 %1</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Test Result Progression</source>
        <translation>训练结果进程</translation>
    </message>
    <message>
        <source>First</source>
        <translation>延首次测试</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>末次测试</translation>
    </message>
    <message>
        <source>Reaction Time Distribution</source>
        <translation>反应时间分布</translation>
    </message>
    <message>
        <source>Consistency</source>
        <translation>一致性</translation>
    </message>
    <message>
        <source>Progress Summary</source>
        <translation>进程总结</translation>
    </message>
    <message>
        <source>Left - right (ms)</source>
        <translation>左 - 右 (ms)</translation>
    </message>
    <message>
        <source>Change against the baseline</source>
        <translation>相对基线的变化</translation>
    </message>
    <message>
        <source>Average reaction time (ms)</source>
        <translation>平均反应时间（ms）</translation>
    </message>
</context>
<context>
    <name>kez::ResultFilesExport</name>
    <message>
        <source>Cannot write &quot;%1&quot;: the folder %2 cannot be created.</source>
        <translation>无法写入“%1”：无法创建文件夹 %2。</translation>
    </message>
</context>
<context>
    <name>kez::ResultsTableModel</name>
    <message>
        <source>The database is not open.</source>
        <translation>数据库未打开。</translation>
    </message>
</context>
<context>
    <name>kez::RunEngine</name>
    <message>
        <source>The protocol&apos;s light sequence does not fit the new test mode and has been cleared from the test bench!</source>
        <translation>协议指示灯序列与新测试模式不兼容，并已从测试台上清除！</translation>
    </message>
    <message>
        <source>Protocol Light Sequence Cleared!</source>
        <translation>协议指示灯序列已清除！</translation>
    </message>
    <message>
        <source>Enter a different range</source>
        <translation>请输入不同的范围</translation>
    </message>
    <message>
        <source>Random Range!</source>
        <translation>随机范围!</translation>
    </message>
    <message>
        <source>The test cannot run: no client and no protocol are chosen. You may also want to enter a comment for the test!</source>
        <translation>由于没有选择用户也没有选择协议，因此无法运行测试。 您也可能希望为测试输入评论！</translation>
    </message>
    <message>
        <source>The test cannot run: no client and no protocol are chosen.</source>
        <translation>由于没有选择用户也没有选择协议，因此无法运行测试。</translation>
    </message>
    <message>
        <source>No Client Chosen, No Protocol Chosen!</source>
        <translation>没有用户选择，没有选择协议！</translation>
    </message>
    <message>
        <source>The test cannot run: no client is chosen. You may also want to enter a comment for the test!</source>
        <translation>由于没有选择用户，因此无法运行测试。 您也可能希望为测试输入评论！</translation>
    </message>
    <message>
        <source>The test cannot run because no client is chosen!</source>
        <translation>因为没有用户被选中，所以无法运行测试！</translation>
    </message>
    <message>
        <source>No Client Chosen!</source>
        <translation>没有用户选择！</translation>
    </message>
    <message>
        <source>The test cannot run: no protocol is chosen. You may also want to enter a comment for the test!</source>
        <translation>由于没有选择协议，因此无法运行测试。 您也可能希望为测试输入评论！</translation>
    </message>
    <message>
        <source>The test cannot run because no protocol is chosen!</source>
        <translation>由于没有选择协议，无法运行测试！</translation>
    </message>
    <message>
        <source>No Protocol Chosen!</source>
        <translation>没有选择协议！</translation>
    </message>
    <message>
        <source>The test cannot run: no client is chosen on the second test bench. You may also want to enter a comment for the test!</source>
        <translation>由于在第二个TestBench上未选择用户，因此无法运行测试。 您可能还想为测试输入评论！</translation>
    </message>
    <message>
        <source>No Client Chosen On The Second Test Bench!</source>
        <translation>没有用户选择第二个TestBench！</translation>
    </message>
    <message>
        <source>The second test bench&apos;s panel has %1 lights and no light (%3,%4) for step %2 of this protocol, so the test cannot run. Choose a protocol that fits a %1-light panel.</source>
        <translation>第二个TestBench的面板是%1灯面板，没有此协议第%2步的灯（%3,%4），因此无法运行测试。请选择适合%1灯面板的协议。</translation>
    </message>
    <message>
        <source>The Protocol Does Not Fit The Second Test Bench&apos;s Panel!</source>
        <translation>协议不适合第二个TestBench的面板！</translation>
    </message>
    <message>
        <source>The time interval &quot;%1&quot; is not valid. Enter a whole number of at least %2 (ms), then run the test again.</source>
        <translation>时间间隔“%1”无效。请输入至少为%2的整数（毫秒），然后再运行测试。</translation>
    </message>
    <message>
        <source>Time Interval!</source>
        <translation>时间间隔!</translation>
    </message>
    <message>
        <source>The simultaneous modes need two different lights: the adjacent offset X:0, Y:0 points at the same light, so such a test cannot finish. Choose another adjacent offset, then run the test again.</source>
        <translation>同时亮灯的模式需要两个不同的灯：相邻灯偏移 X:0, Y:0 指向同一个灯，这样的测试无法完成。请选择其他相邻灯偏移后再运行测试。</translation>
    </message>
    <message>
        <source>Adjacent Offset Not Valid!</source>
        <translation>相邻灯偏移无效!</translation>
    </message>
    <message>
        <source>No result</source>
        <translation>没有结果</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>随机</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>The protocol could not be loaded: %1</source>
        <translation>协议无法加载：%1</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>数据库错误</translation>
    </message>
    <message>
        <source>The administrator could not be loaded: %1</source>
        <translation>管理员无法加载：%1</translation>
    </message>
</context>
<context>
    <name>kez::SaveCoordinator</name>
    <message>
        <source>The unsaved tests (%1) are kept; storing them is tried again at the next save or when the program closes.</source>
        <translation>未保存的测试（%1 个）仍保留，下次保存测试或关闭程序时将再次尝试保存。</translation>
    </message>
    <message>
        <source>When the program closes, %1 unsaved tests will be lost.</source>
        <translation>程序关闭后，%1 个未保存的测试将丢失。</translation>
    </message>
    <message>
        <source>When the program closes, %1 unsaved tests stay in files; storing them is tried again at the next start.</source>
        <translation>程序关闭后，%1 个未保存的测试仍保留在文件中，下次启动时将再次尝试保存。</translation>
    </message>
    <message>
        <source>When the program closes, %1 unsaved tests will be lost: they could not be written to files either.</source>
        <translation>程序关闭后，%1 个未保存的测试将丢失：它们也无法写入文件。</translation>
    </message>
    <message>
        <source>The test was not saved; nothing was written to the database.</source>
        <translation>测试未保存，数据库中没有写入任何内容。</translation>
    </message>
    <message>
        <source>Saving The Test Failed</source>
        <translation>保存测试失败</translation>
    </message>
</context>
<context>
    <name>kez::SecondBenchArgument</name>
    <message>
        <source>This test bench was started with &quot;%1&quot;, which is not the place and channel of a second bench (left,top.id, for example 790,40.49322). Open the second bench from the first bench&apos;s &quot;Open Slave Test Bench&quot; menu item.</source>
        <translation>此控制台以“%1”启动，这不是副控制台的位置和通道（left,top.id，例如 790,40.49322）。请从主控制台的“开启副控制台”菜单项开启副控制台。</translation>
    </message>
</context>
<context>
    <name>kez::SettingsFile</name>
    <message>
        <source>%1 is not a regular file (a folder, device or pipe stands in its place).</source>
        <translation>%1 不是普通文件（在它的位置上是文件夹、设备或管道）。</translation>
    </message>
    <message>
        <source>%1 is not %2 bytes long.</source>
        <translation>%1 的长度不是 %2 字节。</translation>
    </message>
</context>
<context>
    <name>kez::SqlBenchData</name>
    <message>
        <source>The table of kept tests cannot be read (a server installed before it existed gets it with kezctl install-db --server): %1</source>
        <translation>无法读取保留测试表（在该表出现之前安装的服务器可用 kezctl install-db --server 补上）：%1</translation>
    </message>
    <message>
        <source>The database is not open.</source>
        <translation>数据库未打开。</translation>
    </message>
    <message>
        <source>The touch board&apos;s record of the test cannot be stored (a server installed before it existed gets its table with kezctl install-db --server): %1</source>
        <translation>无法保存该测试的触摸屏面板记录（在此功能之前安装的服务器，请运行 kezctl install-db --server 添加其数据表）：%1</translation>
    </message>
</context>
<context>
    <name>kez::StatusNote</name>
    <message>
        <source>File written: %1</source>
        <translation>已写入文件：%1</translation>
    </message>
    <message>
        <source>%1 files written in %2</source>
        <translation>已在 %2 中写入 %1 个文件</translation>
    </message>
</context>
<context>
    <name>kez::TFormAbout</name>
    <message>
        <source>About KEZ</source>
        <translation>关于 KEZ</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Database Version: %1</source>
        <translation>资料库版本 %1</translation>
    </message>
    <message>
        <source>Software Version: %1</source>
        <translation>软件版本 %1</translation>
    </message>
    <message>
        <source>SQLite Version: %1</source>
        <translation>SQLite 版本 %1</translation>
    </message>
</context>
<context>
    <name>kez::TFormEditText</name>
    <message>
        <source>Edit Test Comment</source>
        <translation>编辑训练评论</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>评论</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>kez::TFormProgressReport</name>
    <message>
        <source>Progress Report</source>
        <translation>训练进程报告</translation>
    </message>
    <message>
        <source>Client Progress Report:</source>
        <translation>训练进程报告 </translation>
    </message>
    <message>
        <source>Narrow List By Protocol</source>
        <translation>按训练计划筛选</translation>
    </message>
    <message>
        <source>Set Colour</source>
        <translation>设置颜色</translation>
    </message>
    <message>
        <source>First</source>
        <translation>延首次测试</translation>
    </message>
    <message>
        <source>Test Result Progression</source>
        <translation>训练结果进程</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>末次测试</translation>
    </message>
    <message>
        <source>Reaction Time Distribution (Consistency) Progression</source>
        <translation>反应时间分布</translation>
    </message>
    <message>
        <source>Consistency</source>
        <translation>一致性</translation>
    </message>
    <message>
        <source>Progress Summary</source>
        <translation>进程总结</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Left - right (ms)</source>
        <translation>左 - 右 (ms)</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Client Search</source>
        <translation>用户搜寻</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Change against the baseline</source>
        <translation>相对基线的变化</translation>
    </message>
    <message>
        <source>This protocol only (protocol %1)</source>
        <translation>仅此方案（方案 %1）</translation>
    </message>
    <message>
        <source>This protocol only</source>
        <translation>仅此方案</translation>
    </message>
    <message>
        <source>Tick &quot;This protocol only&quot; to compare the last ticked test with its baseline.</source>
        <translation>勾选“仅此方案”，即可将最后勾选的测试与其基线比较。</translation>
    </message>
    <message>
        <source>No test is ticked.</source>
        <translation>没有勾选任何测试。</translation>
    </message>
    <message>
        <source>Mark Selected as Baseline</source>
        <translation>将选中测试设为基线</translation>
    </message>
    <message>
        <source>The tests selected in the list (Ctrl+click for more) become the baseline of the change.</source>
        <translation>列表中选中的测试（按住 Ctrl 单击可多选）成为变化的基线。</translation>
    </message>
    <message>
        <source>Baseline: First Three</source>
        <translation>基线：前三次测试</translation>
    </message>
    <message>
        <source>The baseline is the mean of the series&apos; first three tests again.</source>
        <translation>基线恢复为该系列前三次测试的平均值。</translation>
    </message>
    <message>
        <source>Baseline test</source>
        <translation>基线测试</translation>
    </message>
    <message>
        <source>Mark as Baseline</source>
        <translation>设为基线</translation>
    </message>
    <message>
        <source>Select the baseline&apos;s tests in the list first (Ctrl+click selects more than one).</source>
        <translation>请先在列表中选中作为基线的测试（按住 Ctrl 单击可多选）。</translation>
    </message>
    <message>
        <source>Test %1 cannot be part of the baseline: tests changed on the bench, tests of a testing program and tests without an average are not in the series. Select other tests.</source>
        <translation>测试 %1 不能作为基线：在测试台上修改过的测试、测试程序中的测试以及没有平均值的测试不属于该系列。请选择其他测试。</translation>
    </message>
    <message>
        <source>Average reaction time of each ticked test (ms)</source>
        <translation>每个勾选测试的平均反应时间（ms）</translation>
    </message>
    <message>
        <source>This protocol only: %1 (%2)</source>
        <translation>仅此方案：%1（%2）</translation>
    </message>
</context>
<context>
    <name>kez::TFormProtocol_Design</name>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Import .KZP Protocol</source>
        <translation>有导入KZP计划</translation>
    </message>
    <message>
        <source>Save To Database</source>
        <translation>保存到数据库</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Sequence</source>
        <translation>光点顺序</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Create Random</source>
        <translation>随机</translation>
    </message>
    <message>
        <source>Refill Random</source>
        <translation>随机填充</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Number of Lights:</source>
        <translation>光点 </translation>
    </message>
    <message>
        <source>Grid Edit Options</source>
        <translation>编写训练计划</translation>
    </message>
    <message>
        <source>Append</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Delete Selected</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Test Mode</source>
        <translation>训练模式选择</translation>
    </message>
    <message>
        <source>Fixed Time Interval - ms</source>
        <translation>光点时间设置</translation>
    </message>
    <message>
        <source>Random Time Interval - ms</source>
        <translation>随机间隔范围 - ms</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Light Intensity</source>
        <translation>光点量度</translation>
    </message>
    <message>
        <source>Light Mode</source>
        <translation>决策训练模式无有有</translation>
    </message>
    <message>
        <source>No Go Colour</source>
        <translation>非目标颜色</translation>
    </message>
    <message>
        <source>Go Colour</source>
        <translation>目标颜色</translation>
    </message>
    <message>
        <source>Edit N1</source>
        <translation>更改N1</translation>
    </message>
    <message>
        <source>Edit G1</source>
        <translation>更改G1</translation>
    </message>
    <message>
        <source>Edit N2</source>
        <translation>更改N2</translation>
    </message>
    <message>
        <source>Edit G2</source>
        <translation>更改G2</translation>
    </message>
    <message>
        <source>Adjacent Light</source>
        <translation>光点对设置</translation>
    </message>
    <message>
        <source>Lit Once</source>
        <translation>点亮一次</translation>
    </message>
    <message>
        <source>Lit Twice</source>
        <translation>点亮两次</translation>
    </message>
    <message>
        <source>Lit 3 Times</source>
        <translation>点亮3次</translation>
    </message>
    <message>
        <source>Lit 4 Times</source>
        <translation>点亮4次</translation>
    </message>
    <message>
        <source>Lit 5 Times</source>
        <translation>点亮5次</translation>
    </message>
    <message>
        <source>Lit &gt;5 Times</source>
        <translation>点亮&gt;5次</translation>
    </message>
    <message>
        <source>No Go</source>
        <translation>规避</translation>
    </message>
    <message>
        <source>Light Not Lit</source>
        <translation>未编程</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>Protocol Design Bench</source>
        <translation>训练计划编程面板</translation>
    </message>
    <message>
        <source>Light Sequence Empty!</source>
        <translation>光顺序网格空！</translation>
    </message>
    <message>
        <source>The light sequence grid is empty. Load or create a sequence, then try again!</source>
        <translation>灯光序列网格为空，请加载或创建序列，然后重试！</translation>
    </message>
    <message>
        <source>Protocol Design Bench: %1</source>
        <translation>训练计划编程面板: %1</translation>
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
        <translation>灯的数量</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>kez::TFormResultsBench</name>
    <message>
        <source>Results Search</source>
        <translation>训练结果搜寻</translation>
    </message>
    <message>
        <source>Narrow By Protocol</source>
        <translation>按训练模式筛选</translation>
    </message>
    <message>
        <source>Test Mode</source>
        <translation>测试模式</translation>
    </message>
    <message>
        <source>Protocol Source</source>
        <translation>训练计划</translation>
    </message>
    <message>
        <source>Narrow By Client</source>
        <translation>按用户筛选</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Narrow By Administrator</source>
        <translation>按管理员筛选</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>管理员</translation>
    </message>
    <message>
        <source>Narrow By Keyword</source>
        <translation>按字过滤</translation>
    </message>
    <message>
        <source>Look for keyword in:</source>
        <translation>字位置</translation>
    </message>
    <message>
        <source>Type part of keyword</source>
        <translation>字</translation>
    </message>
    <message>
        <source>Narrow By Parameter</source>
        <translation>按参数过滤</translation>
    </message>
    <message>
        <source>Look for parameter in:</source>
        <translation>参数位置</translation>
    </message>
    <message>
        <source>Type part of parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Results Sorting</source>
        <translation>排序</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>排序规则</translation>
    </message>
    <message>
        <source>Sort Order</source>
        <translation>显示顺序</translation>
    </message>
    <message>
        <source>Export Result(s)</source>
        <translation>导出训练结果</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>导出搜寻记录</translation>
    </message>
    <message>
        <source>View Analysis</source>
        <translation>可视化分析</translation>
    </message>
    <message>
        <source>Progress Report</source>
        <translation>训练进程报告</translation>
    </message>
    <message>
        <source>Testing Results</source>
        <translation>评估结果</translation>
    </message>
    <message>
        <source>Repeat Test</source>
        <translation>重复测试</translation>
    </message>
    <message>
        <source>Edit Comment</source>
        <translation>编辑训练评论</translation>
    </message>
    <message>
        <source>Edit Admin</source>
        <translation>编辑管理员</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Exporting the selected test results ...</source>
        <translation>正在导出所选的测试结果……</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>The export was cancelled after %1 of %2 files; the files written are whole, the others were not written.</source>
        <translation>导出在 %2 个文件中的第 %1 个之后被取消；已写入的文件完整，其余文件未写入。</translation>
    </message>
    <message>
        <source>Export Test Result as CSV</source>
        <translation>将测试结果导出为 CSV</translation>
    </message>
    <message>
        <source>Select A Folder To Export Selected Test Results:</source>
        <translation>选择导出所选测试结果的文件夹：</translation>
    </message>
    <message>
        <source>Export Table as CSV</source>
        <translation>将表格导出为 CSV</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the folder %2 cannot be created.</source>
        <translation>无法写入“%1”：无法创建文件夹 %2。</translation>
    </message>
    <message>
        <source>Exporting the table to &quot;%1&quot; ...</source>
        <translation>正在将表格导出到“%1”……</translation>
    </message>
    <message>
        <source>The export was cancelled after %1 rows; the partly written file was removed and &quot;%2&quot; was not written.</source>
        <translation>导出在写入 %1 行后被取消；已删除写了一半的文件，“%2”未写入。</translation>
    </message>
    <message>
        <source>No BatchID!</source>
        <translation>没有BatchID！</translation>
    </message>
    <message>
        <source>The highlighted test result is not part of a testing program. Highlight a test result whose BatchID is greater than 0 and try again.</source>
        <translation>突出显示的测试结果不属于测试程序结果，请突出显示BatchID大于0的测试结果，然后重试。</translation>
    </message>
</context>
<context>
    <name>kez::TFormSelectPreset</name>
    <message>
        <source>Preset Search</source>
        <translation>所选预设训练计划</translation>
    </message>
    <message>
        <source>Preset Mode</source>
        <translation>按训练模式筛选</translation>
    </message>
    <message>
        <source>Select Preset</source>
        <translation>点击选取计划</translation>
    </message>
</context>
<context>
    <name>kez::TFormSelectProtocol</name>
    <message>
        <source>Protocol Search</source>
        <translation>搜寻训练计划</translation>
    </message>
    <message>
        <source>Type part of name to refine search</source>
        <translation>按字过滤</translation>
    </message>
    <message>
        <source>Select Protocol</source>
        <translation>点击选取计划</translation>
    </message>
    <message>
        <source>Search Standard Protocols</source>
        <translation>常规训练</translation>
    </message>
    <message>
        <source>Search 2 Handed Protocols</source>
        <translation>双手训练</translation>
    </message>
    <message>
        <source>Search Decision Making Protocols</source>
        <translation>决策训练</translation>
    </message>
</context>
<context>
    <name>kez::TFormSettings</name>
    <message>
        <source>Settings</source>
        <translation>设置页面</translation>
    </message>
    <message>
        <source>Set All Parameters To Default</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>The language choice could not be stored: %1
The trainer starts in its earlier language next time.</source>
        <translation>无法保存界面语言的选择：%1
下次启动时仍使用原来的语言。</translation>
    </message>
    <message>
        <source>&quot;%2&quot; is not a valid value for &quot;%1&quot;: enter a whole number from %3 to %4. The settings were not changed.</source>
        <translation>“%1”的值“%2”无效：请输入 %3 到 %4 之间的整数。设置未更改。</translation>
    </message>
    <message>
        <source>The random interval&apos;s start values are not valid: StartRandomMin (%1 ms) is above StartRandomMax (%2 ms), a random range the bench cannot run. Press &quot;%3&quot;, or correct the two values with kezctl settings --set. The settings were not changed.</source>
        <translation>随机间隔的起始值无效：StartRandomMin（%1 毫秒）大于 StartRandomMax（%2 毫秒），训练台无法运行这样的随机范围。请按“%3”，或用 kezctl settings --set 更正这两个值。设置未更改。</translation>
    </message>
    <message>
        <source>Data Export</source>
        <translation>资料导出分页</translation>
    </message>
    <message>
        <source>CSV Export Separator</source>
        <translation>CSV分隔符</translation>
    </message>
    <message>
        <source>Comma ( , )</source>
        <translation>逗号 (,)</translation>
    </message>
    <message>
        <source>Semicolon ( ; )</source>
        <translation>分号 (;)</translation>
    </message>
    <message>
        <source>Results Export File Naming Convention</source>
        <translation>命名规则</translation>
    </message>
    <message>
        <source>ClientID - Client Name -TestID</source>
        <translation>用户编号-用户名-测试编号（ClientID - Client Name - TestID）</translation>
    </message>
    <message>
        <source>Client Name - ClientID - TestID</source>
        <translation>用户名-用户编号-测试编号（Client Name - ClientID – TestID）</translation>
    </message>
    <message>
        <source>Panel</source>
        <translation>点光板分页</translation>
    </message>
    <message>
        <source>Default Panel If None Found</source>
        <translation>默认点光板</translation>
    </message>
    <message>
        <source>KEZ 32 Light Panel</source>
        <translation>32位点光板</translation>
    </message>
    <message>
        <source>KEZ 80 Light Panel</source>
        <translation>80位点光板</translation>
    </message>
    <message>
        <source>Orientation For 32 Light Panel Only</source>
        <translation>32位点光板摆放方向</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>水平 (Landscape)</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>垂直 (Portrait)</translation>
    </message>
    <message>
        <source>Rotate Panel 180 Degrees</source>
        <translation>回转</translation>
    </message>
    <message>
        <source>Panel Color Profile</source>
        <translation>点光板亮度设置</translation>
    </message>
    <message>
        <source>Optimised For High Brightness</source>
        <translation>优化亮度</translation>
    </message>
    <message>
        <source>Optimised For Colour Accuracy</source>
        <translation>优化颜色准确性</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>纸张方向</translation>
    </message>
    <message>
        <source>Printer Margins (Inches)</source>
        <translation>纸张边界</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>最佳</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>向左</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>向右</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>底部</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>声音分页</translation>
    </message>
    <message>
        <source>Play Sounds On:</source>
        <translation>测出可以设置何时播放音效</translation>
    </message>
    <message>
        <source>Test Start</source>
        <translation> 测试开始（Test Start）</translation>
    </message>
    <message>
        <source>Correct Hit</source>
        <translation>正确触击（Correct Hit）</translation>
    </message>
    <message>
        <source>Incorrect Hit</source>
        <translation>错误触击（Incorrect Hit）</translation>
    </message>
    <message>
        <source>Miss</source>
        <translation>未及时触击（Miss）</translation>
    </message>
    <message>
        <source>Test Completion</source>
        <translation>测试结束（Test Completion）</translation>
    </message>
    <message>
        <source>Multi-Client Sounds</source>
        <translation>多用户声音设定</translation>
    </message>
    <message>
        <source>Separate Sound Channel For Each Client</source>
        <translation>为每个用户分配频道</translation>
    </message>
    <message>
        <source>Different Pitch Sound For Each Client</source>
        <translation>根据用户更改音频音调</translation>
    </message>
    <message>
        <source>Swap Client L-R Audio Channels</source>
        <translation>交换左右声道</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言 (Language)</translation>
    </message>
    <message>
        <source>The new language takes effect at the next start.</source>
        <translation>新的界面语言在下次启动时生效。</translation>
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
        <translation>设置未更改。</translation>
    </message>
    <message>
        <source>The touch board settings could not be stored: %1
The board keeps its earlier settings.</source>
        <translation>无法保存触摸屏面板设置：%1
面板沿用原有设置。</translation>
    </message>
    <message>
        <source>Touch Board</source>
        <translation>触摸屏面板</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> 毫米</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>屏幕</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>尺寸：</translation>
    </message>
    <message>
        <source>as reported</source>
        <translation>按系统报告</translation>
    </message>
    <message>
        <source>Lights</source>
        <translation>指示灯</translation>
    </message>
    <message>
        <source>Diameter:</source>
        <translation>直径：</translation>
    </message>
    <message>
        <source>Space between lights:</source>
        <translation>指示灯间距：</translation>
    </message>
    <message>
        <source>Display and touch delay</source>
        <translation>显示和触摸延迟</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> 毫秒</translation>
    </message>
    <message>
        <source>Taken off every reaction time recorded on the touch board and stored with each test. Measure it with a phone&apos;s slow-motion video (see the manual).</source>
        <translation>从触摸屏面板上记录的每个反应时间中扣除，并随每次测试保存。可用手机慢动作视频测量（见用户手册）。</translation>
    </message>
    <message>
        <source>Automatic: the second screen when there are two</source>
        <translation>自动：有两个屏幕时使用第二个屏幕</translation>
    </message>
    <message>
        <source>%1: %2 (%3 × %4 pixels)</source>
        <translation>%1：%2（%3 × %4 像素）</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1（未连接）</translation>
    </message>
    <message>
        <source>The system reports %1 × %2 mm for %3.</source>
        <translation>系统报告 %3 的尺寸为 %1 × %2 毫米。</translation>
    </message>
    <message>
        <source>The system does not report the screen&apos;s size: enter it.</source>
        <translation>系统未报告屏幕尺寸：请输入。</translation>
    </message>
    <message>
        <source>The touch board needs a virtual panel (kez --touch-board).</source>
        <translation>触摸屏面板需要虚拟面板（kez --touch-board）。</translation>
    </message>
    <message>
        <source>The largest diameter that fits this screen: %1 mm.</source>
        <translation>此屏幕可容纳的最大直径：%1 毫米。</translation>
    </message>
    <message>
        <source>No lights fit this screen with this space between them.</source>
        <translation>在此间距下，此屏幕无法容纳指示灯。</translation>
    </message>
</context>
<context>
    <name>kez::TFormStoreProtocolInfo</name>
    <message>
        <source>Save Protocol To Database</source>
        <translation>保存到数据库</translation>
    </message>
    <message>
        <source>Names of existing protocols </source>
        <translation>现有培训计划清单</translation>
    </message>
    <message>
        <source>Type a name for the protocol (Mandatory)</source>
        <translation>培训计划名称</translation>
    </message>
    <message>
        <source>Type a description or comment for the protocol (Optional)</source>
        <translation>培训计划描述（可选）</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save And Select </source>
        <translation>保存并使用</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>No Protocol Name!</source>
        <translation>没有协议名称！</translation>
    </message>
    <message>
        <source>A protocol cannot be saved to the database without a name. You may also want to enter a description of the protocol!</source>
        <translation>无法将协议保存到没有名称的数据库。 您也可能希望输入协议的说明！</translation>
    </message>
    <message>
        <source>A protocol cannot be saved to the database without a name!</source>
        <translation>没有名字就无法将协议保存到数据库！</translation>
    </message>
</context>
<context>
    <name>kez::TFormTestBench</name>
    <message>
        <source> - Test Bench</source>
        <translation> - 测试面板</translation>
    </message>
    <message>
        <source>Database File Not Found!</source>
        <translation>数据库文件不存在！</translation>
    </message>
    <message>
        <source>The database server cannot be reached. Check the network and the server (kezctl check-server). No test can start until the server is back; tests finished but not stored are kept on this computer and stored in order once the server is back.</source>
        <translation>无法连接数据库服务器。请检查网络和服务器（kezctl check-server）。服务器恢复前无法开始测试；已完成但未存入的测试保存在本机，服务器恢复后按顺序存入。</translation>
    </message>
    <message>
        <source>Settings File</source>
        <translation>设置文件</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1.
%2
The settings changed in this session will not be there at the next start.</source>
        <translation>设置无法保存到 %1。
%2
本次更改的设置在下次启动时不可用。</translation>
    </message>
    <message>
        <source>The web page %1 could not be opened.</source>
        <translation>无法打开网页 %1。</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>用户手册</translation>
    </message>
    <message>
        <source>The user manual is not installed. File not found:
%1</source>
        <translation>用户手册未安装。找不到文件：
%1</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>随机</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Admin Search</source>
        <translation>管理员搜寻</translation>
    </message>
    <message>
        <source>Client Search</source>
        <translation>用户搜寻</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>管理员</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Test Comments</source>
        <translation>训练评论</translation>
    </message>
    <message>
        <source>Stored with every following test of this client; cleared when another client is chosen.</source>
        <translation>此评论将随该用户之后的每次训练一起保存；选择其他用户时清除。</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>Hit</source>
        <translation>击</translation>
    </message>
    <message>
        <source>Miss</source>
        <translation>错过</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>使用</translation>
    </message>
    <message>
        <source>No Go</source>
        <translation>规避</translation>
    </message>
    <message>
        <source>Currently Lit</source>
        <translation>发光</translation>
    </message>
    <message>
        <source>Protocol Source</source>
        <translation>训练计划编程</translation>
    </message>
    <message>
        <source>Design Bench</source>
        <translation>编程面板</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜寻</translation>
    </message>
    <message>
        <source>Testing Program</source>
        <translation>测试程序</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>训练计划</translation>
    </message>
    <message>
        <source>Enable Protocol Modification</source>
        <translation>编辑训练计划</translation>
    </message>
    <message>
        <source>Test Mode</source>
        <translation>训练模式选择</translation>
    </message>
    <message>
        <source>Time Interval - ms</source>
        <translation>光点时间设置</translation>
    </message>
    <message>
        <source>Random Interval Range - ms</source>
        <translation>随机间隔范围 - ms</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Go Colour</source>
        <translation>目标颜色</translation>
    </message>
    <message>
        <source>Edit G1</source>
        <translation>更改G1</translation>
    </message>
    <message>
        <source>Edit G2</source>
        <translation>更改G2</translation>
    </message>
    <message>
        <source>No-Go Colour</source>
        <translation>非目标颜色</translation>
    </message>
    <message>
        <source>Edit N1</source>
        <translation>更改N1</translation>
    </message>
    <message>
        <source>Edit N2</source>
        <translation>更改N2</translation>
    </message>
    <message>
        <source>Adjacent Light</source>
        <translation>光点对设置</translation>
    </message>
    <message>
        <source>Light Intensity</source>
        <translation>光点量度</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进展</translation>
    </message>
    <message>
        <source>Data Summary</source>
        <translation>概要</translation>
    </message>
    <message>
        <source>Number of Lights</source>
        <translation>灯的数量</translation>
    </message>
    <message>
        <source> - Test Bench (Slave)</source>
        <translation> - 测试面板（辅助）</translation>
    </message>
    <message>
        <source>The second test bench did not start in time; choose &quot;%1&quot; again, or close a second bench window that may have stayed open.</source>
        <translation>副控制台未能按时启动；请再次选择“%1”，或关闭可能仍开着的副控制台窗口。</translation>
    </message>
    <message>
        <source>Slave Test Bench</source>
        <translation>副控制台</translation>
    </message>
    <message>
        <source>The second test bench could not be started (%1).</source>
        <translation>无法启动副控制台（%1）。</translation>
    </message>
    <message>
        <source>The slave test bench has connected, so the testing program has ended: no testing program runs while two benches are linked.</source>
        <translation>副控制台已连接，测试程序已结束：两个控制台连接时不能运行测试程序。</translation>
    </message>
    <message>
        <source>Timing check</source>
        <translation>计时检查</translation>
    </message>
    <message>
        <source>Virtual Panel</source>
        <translation>虚拟面板</translation>
    </message>
    <message>
        <source>Click to show the Virtual Panel window (F8)</source>
        <translation>单击显示虚拟面板窗口（F8）</translation>
    </message>
    <message>
        <source>Test finished; stored after the first bench&apos;s test of this run</source>
        <translation>测试已完成，等待第一测试台保存本轮测试后存入</translation>
    </message>
    <message>
        <source>This test goes into the database right after the first bench&apos;s test of this run; also when the first bench stops its test or starts the next run.</source>
        <translation>第一测试台的本轮测试存入数据库后，本测试随即存入；第一测试台停止测试或开始下一轮时也会存入。</translation>
    </message>
    <message>
        <source>Tests waiting to be stored: %1</source>
        <translation>等待保存的测试：%1</translation>
    </message>
    <message>
        <source>%1 finished tests are not in the database yet (the database server cannot be reached, or the database file is locked). They are kept in %2; while no test runs, storing them is tried again every %3 seconds, and each is deleted there once stored.</source>
        <translation>%1 个已完成的测试尚未存入数据库（数据库服务器无法连接，或数据库文件被锁定）。它们保存在 %2 中，没有测试运行时每 %3 秒再次尝试保存，存入后自动删除。</translation>
    </message>
    <message>
        <source>Test %1 saved for %2 at %3</source>
        <translation>测试 %1 已保存：%2 %3</translation>
    </message>
    <message>
        <source>%1 is saved, but a test is running: choose the client with Client Search once it has ended.</source>
        <translation>%1 已保存，但测试正在进行：测试结束后请用“用户搜寻”选择该用户。</translation>
    </message>
    <message>
        <source>The slave test bench is already open.</source>
        <translation>副控制台已经打开。</translation>
    </message>
    <message>
        <source>The slave test bench is starting.</source>
        <translation>副控制台正在启动。</translation>
    </message>
    <message>
        <source>The slave test bench needs a second panel with ID 2: add one with Options &gt; &quot;%1&quot;.</source>
        <translation>副控制台需要 ID 为 2 的第二块面板：请用 选项 &gt; “%1” 添加。</translation>
    </message>
    <message>
        <source>The slave test bench needs a second panel with ID 2: plug it in.</source>
        <translation>副控制台需要 ID 为 2 的第二块面板：请将其接上。</translation>
    </message>
    <message>
        <source>Opens a second test bench beside this one, for the panel with ID 2.</source>
        <translation>在本控制台旁打开副控制台，使用 ID 为 2 的面板。</translation>
    </message>
    <message>
        <source>Add Second Virtual Panel</source>
        <translation>添加第二块虚拟面板</translation>
    </message>
    <message>
        <source>Plugs in a second virtual panel (ID 2), so that Test Bench &gt; &quot;%1&quot; can open a second test bench.</source>
        <translation>接上第二块虚拟面板（ID 2），以便用 控制台 &gt; “%1” 打开副控制台。</translation>
    </message>
    <message>
        <source>Virtual panel ID 2 added: Test Bench &gt; &quot;%1&quot; opens the second test bench.</source>
        <translation>已添加虚拟面板 ID 2：控制台 &gt; “%1” 可打开副控制台。</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>声音已关闭</translation>
    </message>
    <message>
        <source>Touch Board</source>
        <translation>触摸屏面板</translation>
    </message>
    <message>
        <source>The touch board stands in for the light panel: start the trainer with kez --touch-board to use a touch screen as the board.</source>
        <translation>触摸屏面板代替点光板：请用 kez --touch-board 启动训练器，以触摸屏作为面板。</translation>
    </message>
    <message>
        <source>Touch board on screen %1 (%2): Esc, or a finger held two seconds in a corner, leaves it.</source>
        <translation>触摸屏面板显示在屏幕 %1（%2）上：按 Esc，或用手指按住屏幕一角两秒即可退出。</translation>
    </message>
    <message>
        <source>Touch board: stray touches in this test: %1; step start to light on %2 ms (median), %3 ms (p99).</source>
        <translation>触摸屏面板：本次测试的误触次数：%1；步骤开始到指示灯亮起 %2 毫秒（中位数），%3 毫秒（p99）。</translation>
    </message>
    <message>
        <source>Client saved: %1</source>
        <translation>用户已保存：%1</translation>
    </message>
    <message>
        <source>Kept Tests Not Stored</source>
        <translation>保留的测试未保存</translation>
    </message>
    <message>
        <source>These kept tests cannot be stored and are left where they are, for you to look at (a file damaged or edited by hand, or one that names a client or protocol that does not exist). Remove each file once you have seen to it.

%1</source>
        <translation>以下保留的测试无法保存，已原样留在原处供您查看（文件已损坏或被手工修改，或其中的用户或训练计划不存在）。处理完毕后请删除相应文件。

%1</translation>
    </message>
    <message>
        <source>... and %1 more in the same folder.</source>
        <translation>……以及同一文件夹中的另外 %1 个。</translation>
    </message>
    <message>
        <source>No program to show the user manual could be started (a PDF viewer, opened through xdg-open from the xdg-utils package). The manual is this file:
%1

Open it in any program that reads PDF files.</source>
        <translation>无法启动显示用户手册的程序（PDF 阅读器，由 xdg-utils 软件包中的 xdg-open 打开）。用户手册是这个文件：
%1

请用任何能读取 PDF 文件的程序打开它。</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>复制路径</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>There is no KEZ database in the root folder
%1

Create a new database there now? It holds the built-in administrator and the 104 preset protocols, as &quot;kezctl install-db&quot; makes it; add your athletes afterwards.

Quit closes the trainer and creates nothing.</source>
        <translation>根文件夹中没有 KEZ 数据库
%1

现在在那里建立新的数据库吗？新数据库包含内置的管理员和 104 个预设训练计划，与“kezctl install-db”建立的相同；之后请添加您的运动员。

“退出”关闭训练器，不创建任何东西。</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>The database could not be created in %1:
%2

Check that the folder may be written and that its disk has room, then start the trainer again. After you click OK, the program closes.</source>
        <translation>无法在 %1 中建立数据库：
%2

请检查该文件夹是否可写、所在磁盘是否有空间，然后重新启动训练器。点击“确定”后，程序将关闭。</translation>
    </message>
    <message>
        <source>Timers without real-time priority: lights and strike times may be late. User manual: &quot;%1&quot;</source>
        <translation>计时器没有实时优先级：亮灯和击打时间可能会延迟。参见用户手册：“%1”</translation>
    </message>
    <message>
        <source>Use a Virtual Panel</source>
        <translation>使用虚拟面板</translation>
    </message>
    <message>
        <source>Plugs in a virtual panel of the type the settings name (a window of lights to strike with the mouse), for working without a light panel.</source>
        <translation>接上一块设置中所指类型的虚拟面板（一个可以用鼠标击打光点的窗口），用于在没有点光板的情况下工作。</translation>
    </message>
    <message>
        <source>No light panel found: check its USB cable, or choose Options &gt; &quot;%1&quot;.</source>
        <translation>未找到点光板：请检查 USB 线，或选择 选项 &gt; “%1”。</translation>
    </message>
    <message>
        <source>No light panel found: check its USB cable.</source>
        <translation>未找到点光板：请检查 USB 线。</translation>
    </message>
    <message>
        <source>The touch board stands in for the light panel: choose Options &gt; &quot;%1&quot; first, or start the trainer with kez --touch-board.</source>
        <translation>触摸屏面板代替点光板：请先选择 选项 &gt; “%1”，或用 kez --touch-board 启动训练器。</translation>
    </message>
</context>
<context>
    <name>kez::TFormTestingBatch</name>
    <message>
        <source>Testing Program</source>
        <translation>测试程序</translation>
    </message>
    <message>
        <source>Random Lights</source>
        <translation>随机光点</translation>
    </message>
    <message>
        <source>Rest Between Runs (s)</source>
        <translation>休息间隔</translation>
    </message>
    <message>
        <source>Number of Lights</source>
        <translation>光点数量</translation>
    </message>
    <message>
        <source>Trial Runs</source>
        <translation>实践演习</translation>
    </message>
    <message>
        <source>Measured Runs</source>
        <translation>评估练习</translation>
    </message>
    <message>
        <source>Load And Run</source>
        <translation>加载并运行</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Test Mode: Proaction</source>
        <translation>测试模式：Proaction</translation>
    </message>
</context>
<context>
    <name>kez::TFormTestingProgram</name>
    <message>
        <source>Testing Program Results</source>
        <translation>评估结果</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>导出 CSV</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Export Training Results as CSV</source>
        <translation>导出训练结果 CSV</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>警告！</translation>
    </message>
    <message>
        <source>The results file already exists! Overwrite it?</source>
        <translation>结果文件已经存在！ 覆盖现有文件？</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>kez::TFormTimingCheck</name>
    <message>
        <source>Pacing median</source>
        <translation>节拍 中位数</translation>
    </message>
    <message>
        <source>Pacing p99</source>
        <translation>节拍 p99</translation>
    </message>
    <message>
        <source>Pacing max</source>
        <translation>节拍 最大值</translation>
    </message>
    <message>
        <source>Strike median</source>
        <translation>触击 中位数</translation>
    </message>
    <message>
        <source>Strike p99</source>
        <translation>触击 p99</translation>
    </message>
    <message>
        <source>Strike max</source>
        <translation>触击 最大值</translation>
    </message>
    <message>
        <source>Timer CPU ms/s</source>
        <translation>计时器 CPU ms/s</translation>
    </message>
    <message>
        <source>Timing check</source>
        <translation>计时检查</translation>
    </message>
    <message>
        <source>Quiet, sleep</source>
        <translation>空闲，睡眠等待</translation>
    </message>
    <message>
        <source>Quiet, awake</source>
        <translation>空闲，清醒等待</translation>
    </message>
    <message>
        <source>Busy, sleep</source>
        <translation>繁忙，睡眠等待</translation>
    </message>
    <message>
        <source>Busy, awake</source>
        <translation>繁忙，清醒等待</translation>
    </message>
    <message>
        <source>Run again</source>
        <translation>重新运行</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Measuring with every core busy...</source>
        <translation>正在测量（所有核心繁忙）……</translation>
    </message>
    <message>
        <source>Measuring on a quiet machine...</source>
        <translation>正在测量（机器空闲）……</translation>
    </message>
    <message>
        <source>did not finish</source>
        <translation>未完成</translation>
    </message>
    <message>
        <source>Strike poll every %1 ms.</source>
        <translation>触击轮询间隔 %1 毫秒。</translation>
    </message>
    <message>
        <source>Timer threads: did not start.</source>
        <translation>计时线程：未启动。</translation>
    </message>
    <message>
        <source>Timer threads: %1.</source>
        <translation>计时线程：%1。</translation>
    </message>
    <message>
        <source>Timer threads: %1 (%2).</source>
        <translation>计时线程：%1（%2）。</translation>
    </message>
    <message>
        <source>Idle-state request: none was made.</source>
        <translation>空闲状态请求：未发出。</translation>
    </message>
    <message>
        <source>Idle-state request held: the processors stayed out of deep idle states.</source>
        <translation>空闲状态请求已保持：处理器未进入深度空闲状态。</translation>
    </message>
    <message>
        <source>Idle-state request not held: %1.</source>
        <translation>空闲状态请求未保持：%1。</translation>
    </message>
    <message>
        <source>Touch board: the lag from each step&apos;s start to the end of the frame that showed its light, per test (ms; the display&apos;s own delay comes on top, see the display and touch delay).</source>
        <translation>触摸屏面板：每次测试中，从每个步骤开始到显示其指示灯的画面绘制完成的延迟（毫秒；显示器自身的延迟另计，见显示和触摸延迟）。</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>保存时间</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>画面数</translation>
    </message>
    <message>
        <source>Lag median</source>
        <translation>延迟中位数</translation>
    </message>
    <message>
        <source>Lag p99</source>
        <translation>延迟 p99</translation>
    </message>
    <message>
        <source>Lag max</source>
        <translation>延迟最大值</translation>
    </message>
    <message>
        <source>Stray touches</source>
        <translation>误触次数</translation>
    </message>
    <message>
        <source>Late wake-ups</source>
        <translation>唤醒过晚</translation>
    </message>
    <message>
        <source>Margin ms</source>
        <translation>提前量 ms</translation>
    </message>
    <message>
        <source>Runs the pacing timer and the strike poll against a virtual panel for about ten seconds: half on a quiet machine, half with every core kept busy by the check itself; each half once with the step timer sleeping to every deadline and once waiting the last stretch awake, as it does in a test (the verdict judges the awake rounds). Errors in milliseconds; the timers&apos; processor time in ms per second of test; late wake-ups: steps whose timer came back from its sleep after the step&apos;s time; the awake margin the step timer learnt from its wake-ups, in ms.</source>
        <translation>让节拍计时器和触击轮询对着一块虚拟点光板运行约十秒：一半时间机器空闲，一半时间由检查本身让所有处理器核心保持繁忙；每一半各运行两次，一次让步进计时器睡眠等待每个时间点，一次像测试中那样清醒地等待最后一小段（结论依据清醒等待的几轮）。误差以毫秒计；计时器的处理器时间以每秒测试所占毫秒计；唤醒过晚：计时器从睡眠中醒来时已过了该步骤时间的步骤数；提前量：步进计时器根据其唤醒情况学到的清醒等待提前量，以毫秒计。</translation>
    </message>
</context>
<context>
    <name>kez::TFormUserBench</name>
    <message>
        <source>User Search</source>
        <translation>用户搜寻</translation>
    </message>
    <message>
        <source>Type part of user name to narrow search</source>
        <translation>字</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>排序规则 </translation>
    </message>
    <message>
        <source>Sort Order</source>
        <translation>显示顺序 </translation>
    </message>
    <message>
        <source>Select User</source>
        <translation>选择用户</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Add New</source>
        <translation>新建用户</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Administrator Search</source>
        <translation>管理员搜寻</translation>
    </message>
    <message>
        <source>Select This Account</source>
        <translation>选择该账户</translation>
    </message>
</context>
<context>
    <name>kez::TFormUserEdit</name>
    <message>
        <source>Edit User</source>
        <translation>编辑用户资料</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>女</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>男</translation>
    </message>
    <message>
        <source>Save User To Database</source>
        <translation>保存到数据库</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>用户名 (UserID)</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>性别</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>名字</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>姓</translation>
    </message>
    <message>
        <source>Date of Birth</source>
        <translation>生日</translation>
    </message>
    <message>
        <source>Objective</source>
        <translation>目的</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>国家</translation>
    </message>
    <message>
        <source>Occupation</source>
        <translation>职业</translation>
    </message>
    <message>
        <source>Group/Team</source>
        <translation>训练队/分组</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>队内功能</translation>
    </message>
    <message>
        <source>Phone 1</source>
        <translation>电话号码1</translation>
    </message>
    <message>
        <source>Phone 2</source>
        <translation>电话号码2</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必要</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>可选的</translation>
    </message>
    <message>
        <source>Save and Put on Bench</source>
        <translation>保存并载入控制台</translation>
    </message>
    <message>
        <source>Saves the client and puts them on the test bench, ready for a test.</source>
        <translation>保存该用户并将其载入控制台，即可开始测试。</translation>
    </message>
</context>
<context>
    <name>kez::TFormViewData</name>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Prev Test</source>
        <translation>前一个测试</translation>
    </message>
    <message>
        <source>Next Test</source>
        <translation>后一个测试</translation>
    </message>
    <message>
        <source>Prev By Client</source>
        <translation>同用户前一测试</translation>
    </message>
    <message>
        <source>Next By Client</source>
        <translation>同用户后一测试</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Visual Field</source>
        <translation>视野</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>更改</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>View Analysis</source>
        <translation>可视化分析</translation>
    </message>
    <message>
        <source>Spatial Heat Map</source>
        <translation>空间热力图</translation>
    </message>
    <message>
        <source>Reaction Time vs Time</source>
        <translation>反应时长随时间变化图</translation>
    </message>
    <message>
        <source>Total Time</source>
        <translation>总时间</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最低限度</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Reaction Time Distribution (Consistency)</source>
        <translation>反应时长频率分布（反应一致性）</translation>
    </message>
    <message>
        <source>Heat Map</source>
        <translation>空间热力图</translation>
    </message>
    <message>
        <source>Blur Heat Map</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Data Overlay</source>
        <translation>写作</translation>
    </message>
    <message>
        <source>Overlay Values</source>
        <translation>写覆盖</translation>
    </message>
    <message>
        <source>Graph Range</source>
        <translation>图表范围</translation>
    </message>
    <message>
        <source>Down to RT Min</source>
        <translation>RT Min</translation>
    </message>
    <message>
        <source>Down to Zero</source>
        <translation>零</translation>
    </message>
    <message>
        <source>Show Miss As:</source>
        <translation>将失败解释为</translation>
    </message>
    <message>
        <source>Average Filtering</source>
        <translation>滤波</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Aggressive</source>
        <translation>平滑了</translation>
    </message>
</context>
<context>
    <name>kez::TestAnalysis</name>
    <message>
        <source>No.</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Visual Analysis: %1</source>
        <translation>可视化分析: %1</translation>
    </message>
</context>
<context>
    <name>kez::TestBenchMenu</name>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Add New</source>
        <translation>添加新用户</translation>
    </message>
    <message>
        <source>Admin Search</source>
        <translation>搜寻管理员</translation>
    </message>
    <message>
        <source>Client Clear</source>
        <translation>清除用户记录</translation>
    </message>
    <message>
        <source>Client Search</source>
        <translation>搜寻用户</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>训练计划</translation>
    </message>
    <message>
        <source>Design Bench</source>
        <translation>编程面板</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜寻</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>随机</translation>
    </message>
    <message>
        <source>Testing Program</source>
        <translation>测试程序</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>训练</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>开始训练</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>结束训练</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>训练结果</translation>
    </message>
    <message>
        <source>Progress Report</source>
        <translation>训练进程报告</translation>
    </message>
    <message>
        <source>Test Bench</source>
        <translation>控制台</translation>
    </message>
    <message>
        <source>Clear Results</source>
        <translation>清除训练结果</translation>
    </message>
    <message>
        <source>Clear Results And Protocol</source>
        <translation>清除训练</translation>
    </message>
    <message>
        <source>Open Slave Test Bench</source>
        <translation>开启副控制台</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Mute All Sounds</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Contact KEZ</source>
        <translation>联系我们 </translation>
    </message>
    <message>
        <source>KEZ Home</source>
        <translation>KEZ主页</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>用户手册</translation>
    </message>
</context>
<context>
    <name>kez::TestExport</name>
    <message>
        <source>The database is not open.</source>
        <translation>数据库未打开。</translation>
    </message>
    <message>
        <source>Test %1 is not stored.</source>
        <translation>数据库中没有测试 %1。</translation>
    </message>
</context>
<context>
    <name>kez::TestUpdates</name>
    <message>
        <source>The database is not open.</source>
        <translation>数据库未打开。</translation>
    </message>
</context>
<context>
    <name>kez::TestingProgram</name>
    <message>
        <source>Testing Program</source>
        <translation>测试程序</translation>
    </message>
    <message>
        <source>The test cannot run because no client is selected. You may also want to enter a comment for the test!</source>
        <translation>由于没有选择用户，因此无法运行测试。 您也可能希望为测试输入评论！</translation>
    </message>
    <message>
        <source>The test cannot run because no client is selected!</source>
        <translation>因为没有用户被选中，所以无法运行测试！</translation>
    </message>
    <message>
        <source>No Client Selected!</source>
        <translation>没有用户选择！</translation>
    </message>
    <message>
        <source>The testing program cannot start: its batch could not be saved.
%1</source>
        <translation>无法开始测试程序：批次无法保存。
%1</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>数据库错误</translation>
    </message>
    <message>
        <source>The testing program cannot run: protocol %1 does not exist, has no lights or is not a self-paced (Proactive) protocol.</source>
        <translation>测试程序无法运行：协议 %1 不存在、没有光点或不是自定速度（Proactive）协议。</translation>
    </message>
    <message>
        <source>The average of %1 ms gives a time interval of %2 ms, outside %3..%4 ms: stage two cannot run.</source>
        <translation>平均分 %1 ms 给出的时间间隔 %2 ms 不在 %3..%4 ms 之内，无法进行第二阶段。</translation>
    </message>
    <message>
        <source>Current time interval: %1 ms</source>
        <translation>当前时间间隔%1 ms</translation>
    </message>
    <message>
        <source>The testing program cannot run: protocol %1 does not exist, has no lights or is not a fixed-interval (Reactive) protocol.</source>
        <translation>测试程序无法运行：协议 %1 不存在、没有光点或不是固定时间间隔（Reactive）协议。</translation>
    </message>
    <message>
        <source>The next time interval would fall outside %1..%2 ms; stage two ends here.</source>
        <translation>下一个时间间隔将超出 %1..%2 ms 的范围，第二阶段在此结束。</translation>
    </message>
    <message>
        <source>Excellent result; the new time interval: %1 ms</source>
        <translation>优秀的成绩，新的时间间隔：%1 ms</translation>
    </message>
    <message>
        <source>Too slow; the time interval is raised to: %1 ms</source>
        <translation>太慢，时间间隔已提高到：%1 ms</translation>
    </message>
</context>
<context>
    <name>kez::TfmTestMode1</name>
    <message>
        <source>Testing Program: Proaction</source>
        <translation>测试程序: Proaction</translation>
    </message>
    <message>
        <source>Average Score</source>
        <translation>平均分</translation>
    </message>
    <message>
        <source>Stage Two</source>
        <translation>第二阶段</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>kez::TfmTestMode2</name>
    <message>
        <source>Testing Program: Reaction</source>
        <translation>测试程序: Reaction</translation>
    </message>
    <message>
        <source>Average Proaction Time:</source>
        <translation>平均反应时间 Proaction:</translation>
    </message>
    <message>
        <source>Reaction Time to Hit All Lights:</source>
        <translation>反应时间打到所有灯:</translation>
    </message>
    <message>
        <source>View Results</source>
        <translation>评估结果</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>kez::TfmTimerDisplay</name>
    <message>
        <source>Testing Program</source>
        <translation>测试程序</translation>
    </message>
    <message>
        <source>The next test starts in</source>
        <translation>下一次测试将在</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒后开始</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
</context>
<context>
    <name>kez::TimingCheck</name>
    <message>
        <source>Timing is exact: lights keep their interval and strikes are timed within the poll period, also with the machine busy.</source>
        <translation>计时精确：即使机器繁忙，灯光也保持其间隔，触击计时误差在一个轮询周期之内。</translation>
    </message>
    <message>
        <source>Timing is usable but not exact: with the machine busy, lights or strike times were off by up to a few milliseconds.</source>
        <translation>计时可用但不精确：机器繁忙时，灯光或触击时间最多偏差几毫秒。</translation>
    </message>
    <message>
        <source>Timing is not reliable on this machine as it runs now: lights or strike times were late by more than a few milliseconds, although the timers ran at real-time priority. Do not compare reaction times measured here with other benches.
What to do: close other programs (video, updates, backups), then run the check again.</source>
        <translation>按本机目前的运行状态，计时不可靠：虽然计时器以实时优先级运行，灯光或触击时间仍延迟超过几毫秒。请勿将在此测得的反应时间与其他训练台的结果比较。
请这样做：关闭其他程序（视频、更新、备份），然后再运行一次检查。</translation>
    </message>
    <message>
        <source>Real-time priority</source>
        <translation>实时优先级</translation>
    </message>
    <message>
        <source> The timer threads ran without real-time priority: see &quot;%1&quot; in the user manual (or man kez, REAL-TIME PRIORITY).</source>
        <translation>计时线程未以实时优先级运行：请参阅用户手册中的“%1”一节（或 man kez 的 REAL-TIME PRIORITY 一节）。</translation>
    </message>
    <message>
        <source>Timing is not reliable on this machine as it runs now: lights or strike times were late by more than a few milliseconds. Do not compare reaction times measured here with other benches.
What to do:
1. Close other programs (video, updates, backups).
2. Give the trainer real-time priority: install the rtkit package (sudo apt install rtkit), or add your user to the kez-realtime group (sudo usermod -aG kez-realtime USER; &quot;%1&quot; in the user manual, or man kez, REAL-TIME PRIORITY); then log out and in.
3. Run the check again.</source>
        <translation>按本机目前的运行状态，计时不可靠：灯光或触击时间延迟超过几毫秒。请勿将在此测得的反应时间与其他训练台的结果比较。
请这样做：
1. 关闭其他程序（视频、更新、备份）。
2. 给训练程序实时优先级：安装 rtkit 软件包（sudo apt install rtkit），或把您的用户加入 kez-realtime 用户组（sudo usermod -aG kez-realtime USER；见用户手册中的“%1”一节，或 man kez 的 REAL-TIME PRIORITY 一节）；然后注销并重新登录。
3. 再运行一次检查。</translation>
    </message>
</context>
<context>
    <name>kez::TouchBoard</name>
    <message>
        <source>the 80-light panel&apos;s grid of 10 × 8</source>
        <translation>80位点光板的 10 × 8 网格</translation>
    </message>
    <message>
        <source>the upright 32-light panel&apos;s grid of 4 × 8</source>
        <translation>垂直摆放的32位点光板的 4 × 8 网格</translation>
    </message>
    <message>
        <source>the landscape 32-light panel&apos;s grid of 8 × 4</source>
        <translation>水平摆放的32位点光板的 8 × 4 网格</translation>
    </message>
    <message>
        <source>Lights of %1 mm with %2 mm between them do not fit a screen of %3 × %4 mm in %5.</source>
        <translation>直径 %1 毫米、间距 %2 毫米的指示灯按%5排列，无法放入 %3 × %4 毫米的屏幕。</translation>
    </message>
    <message>
        <source>Even small lights leave no room with that space between them: make the space between the lights smaller.</source>
        <translation>在此间距下，即使很小的指示灯也放不下：请减小指示灯间距。</translation>
    </message>
    <message>
        <source>The largest diameter that fits is %1 mm; choose it or a smaller one, or less space between the lights.</source>
        <translation>可容纳的最大直径为 %1 毫米；请选择该直径或更小的直径，或减小指示灯间距。</translation>
    </message>
    <message>
        <source>There is no screen to show the touch board on.</source>
        <translation>没有可显示触摸屏面板的屏幕。</translation>
    </message>
    <message>
        <source>There is no screen &quot;%1&quot;. The screens of this computer, from 1: %2. Name one by its number or by its name.</source>
        <translation>没有屏幕“%1”。本机的屏幕（从 1 起编号）：%2。请用编号或名称指定屏幕。</translation>
    </message>
</context>
<context>
    <name>kez::TouchBoardWindow</name>
    <message>
        <source>Touch Board</source>
        <translation>触摸屏面板</translation>
    </message>
    <message>
        <source>There is no screen to show the touch board on.</source>
        <translation>没有可显示触摸屏面板的屏幕。</translation>
    </message>
    <message>
        <source>The system does not report the size of the screen %1. Enter its width and height in millimetres in Options &gt; Settings, tab &quot;Touch Board&quot;.</source>
        <translation>系统未报告屏幕 %1 的尺寸。请在 选项 &gt; 设置 的“触摸屏面板”分页中输入其宽度和高度（毫米）。</translation>
    </message>
</context>
<context>
    <name>kez::Trainer</name>
    <message>
        <source>Slave Test Bench</source>
        <translation>副控制台</translation>
    </message>
</context>
<context>
    <name>kez::TrainerIni</name>
    <message>
        <source>The folder of %1 cannot be created.</source>
        <translation>无法创建 %1 所在的文件夹。</translation>
    </message>
    <message>
        <source>%1 could not be written (the disk may be full or read-only).</source>
        <translation>无法写入 %1（磁盘可能已满或为只读）。</translation>
    </message>
</context>
<context>
    <name>kez::UnsavedTestKeeper</name>
    <message>
        <source>The test could not be saved to a file either (%1); it is kept in memory only.</source>
        <translation>测试也无法保存到文件（%1），只保留在内存中。</translation>
    </message>
    <message>
        <source>The test was saved to the file %1 and goes into the database by itself once the database is back.</source>
        <translation>测试已保存到文件 %1，数据库恢复后会自动存入。</translation>
    </message>
    <message>
        <source>The database refuses this test, so it is not tried again now: it is left in the file %1 for you to look at, and the tests after it are stored.</source>
        <translation>数据库拒绝接受此测试，因此现在不再重试：它保留在文件 %1 中供您查看，其后的测试照常保存。</translation>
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
        <translation>单击一个灯即击打它；按住鼠标键时灯保持按下。
同时击打两个灯：右键单击（或按住 Ctrl 单击）第一个灯将其锁定按下，再单击第二个灯。
之后的普通单击会松开锁定的灯。
键盘：方向键选择灯，空格键击打，回车键锁定，Esc 键全部松开。
触摸屏：用两根手指击打。</translation>
    </message>
    <message>
        <source>Virtual Panel</source>
        <translation>虚拟面板</translation>
    </message>
    <message>
        <source>Panel ID %1 (%2 lights)</source>
        <translation>面板 ID %1（%2 个灯）</translation>
    </message>
    <message>
        <source>Test mode switch (unit byte 0)</source>
        <translation>测试模式开关（单元字节 0）</translation>
    </message>
    <message>
        <source>Plugged in</source>
        <translation>已插入</translation>
    </message>
</context>
<context>
    <name>kez::WholeFileWriter</name>
    <message>
        <source>the disk did not take the whole file (is it full?)</source>
        <translation>磁盘未能写入整个文件（磁盘是否已满？）</translation>
    </message>
    <message>
        <source>the file was not opened</source>
        <translation>文件未打开</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
</context>
</TS>
