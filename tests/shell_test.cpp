/*
 * The shell as a real process: the probe (the shell on probe scenes and a
 * probe stage, see shell_probe.cpp) runs a script and prints every call the
 * shell makes; these tests read that trace, the log and the exit status.
 */

#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

/* A run's output is under a kilobyte. A child that runs on without end is
 * killed once its stdout or stderr passes this size, and the test keeps no
 * more of it than that. What the child writes to files of its own (a
 * renderer's shader cache, say) is its own affair. */
constexpr size_t output_cap = 256 * 1024;

struct run_result {
	bool exited;	/* false when killed by a signal */
	int status;	/* the exit status, or the signal */
	std::string out;
	std::string err;
};

std::string var_name(const std::string &var) { return var.substr(0, var.find('=')) + "="; }

/* This environment with each NAME=value of env put in place of NAME, and
 * each bare NAME of env taken out. */
std::vector<std::string> environment(const std::vector<std::string> &env)
{
	std::vector<std::string> all;
	auto put = [&all](const std::string &var) {
		const std::string name = var_name(var);
		std::erase_if(all, [&name](const std::string &v) { return var_name(v) == name; });
		if (var.find('=') != std::string::npos)
			all.push_back(var);
	};
	for (char **e = environ; *e; e++)
		put(*e);
	for (const std::string &var : env)
		put(var);
	return all;
}

class temp_dir {
public:
	temp_dir()
	{
		char tmpl[] = "/tmp/tovik-shell-XXXXXX";
		path = mkdtemp(tmpl);
	}
	~temp_dir() { std::filesystem::remove_all(path); }
	std::string path;
};

/* Reads the child's stdout and stderr into r until both close, or until
 * nothing is left to read once the child has ended (a process it left behind
 * may hold them open); kills the child once either passes output_cap. */
void collect(pid_t pid, int out_fd, int err_fd, run_result &r)
{
	/* Readable once the child has ended. (glibc 2.36's own pidfd_open has no
	 * C linkage in C++.) */
	const int ended_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
	pollfd fds[] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {ended_fd, POLLIN, 0}};
	std::string *kept[] = {&r.out, &r.err};
	char buf[4096];
	bool ended = false, killed = false;
	while (!killed && (fds[0].fd >= 0 || fds[1].fd >= 0)) {
		const int ready = poll(fds, 3, ended ? 0 : -1);
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0)
			break;
		if (fds[2].revents) {
			ended = true;
			fds[2].fd = -1;
		}
		for (int i = 0; i < 2 && !killed; i++) {
			if (fds[i].fd < 0 || !fds[i].revents)
				continue;
			const ssize_t n = read(fds[i].fd, buf, sizeof buf);
			if (n < 0 && errno == EINTR)
				continue;
			if (n <= 0) {
				close(fds[i].fd);
				fds[i].fd = -1;
				continue;
			}
			const size_t room = output_cap - kept[i]->size();
			kept[i]->append(buf, std::min(static_cast<size_t>(n), room));
			if (static_cast<size_t>(n) > room) {
				kill(pid, SIGKILL);
				killed = true;
			}
		}
	}
	for (const pollfd &p : {fds[0], fds[1]})
		if (p.fd >= 0)
			close(p.fd);
	if (ended_fd >= 0)
		close(ended_fd);
}

/* Starts binary with env (see environment) and an empty cache directory of
 * its own, as on a new machine; calls started with its pid (if given), waits. */
run_result run(const std::string &binary, const std::vector<std::string> &env,
	       void (*started)(pid_t) = nullptr)
{
	temp_dir dir;
	const std::string cache = dir.path + "/cache";
	std::filesystem::create_directory(cache);
	int out[2], err[2];
	if (pipe2(out, O_CLOEXEC) != 0) {
		ADD_FAILURE() << "cannot make a pipe: " << strerror(errno);
		return {};
	}
	if (pipe2(err, O_CLOEXEC) != 0) {
		ADD_FAILURE() << "cannot make a pipe: " << strerror(errno);
		close(out[0]);
		close(out[1]);
		return {};
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, out[1], 1);
	posix_spawn_file_actions_adddup2(&actions, err[1], 2);

	std::vector<std::string> all = {"XDG_CACHE_HOME=" + cache};
	all.insert(all.end(), env.begin(), env.end());
	std::vector<std::string> vars = environment(all);
	std::vector<char *> envp;
	for (std::string &v : vars)
		envp.push_back(v.data());
	envp.push_back(nullptr);
	std::string arg0 = binary;
	char *argv[] = {arg0.data(), nullptr};

	pid_t pid;
	run_result r = {};
	const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data());
	posix_spawn_file_actions_destroy(&actions);
	close(out[1]);
	close(err[1]);
	if (spawned != 0) {
		close(out[0]);
		close(err[0]);
		ADD_FAILURE() << "cannot start " << binary << ": " << strerror(spawned);
		return r;
	}
	std::thread reader(collect, pid, out[0], err[0], std::ref(r));
	if (started)
		started(pid);
	reader.join();
	int wstatus;
	waitpid(pid, &wstatus, 0);
	r.exited = WIFEXITED(wstatus);
	r.status = r.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
	return r;
}

run_result probe(const std::string &script, std::vector<std::string> env = {})
{
	env.push_back("TOVIK_PROBE_SCRIPT=" + script);
	return run(TOVIK_SHELL_PROBE, env);
}

std::vector<std::string> lines(const std::string &text)
{
	std::vector<std::string> all;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);)
		all.push_back(line);
	return all;
}

/* The trace from the first update on, without the events SDL queues itself. */
std::vector<std::string> loop_trace(const std::string &out)
{
	std::vector<std::string> trace;
	for (const std::string &line : lines(out)) {
		if (trace.empty() && !line.starts_with("update "))
			continue;
		if (!line.ends_with(" sys"))
			trace.push_back(line);
	}
	return trace;
}

const std::vector<std::string> shutdown_trace = {
	"stage free the stage",
	"destroy renderer",
	"destroy window",
	"close audio",
};

std::vector<std::string> with_shutdown(std::vector<std::string> trace)
{
	trace.insert(trace.end(), shutdown_trace.begin(), shutdown_trace.end());
	return trace;
}

::testing::AssertionResult exited_with(const run_result &r, int status)
{
	if (r.exited && r.status == status)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
	       << (r.exited ? "exited with " : "killed by signal ") << r.status << "\nstdout:\n"
	       << r.out << "stderr:\n"
	       << r.err;
}

TEST(ShellRun, StartsUpInOrderRunsAndShutsDownInReverse)
{
	const run_result r = probe("stage");
	ASSERT_TRUE(exited_with(r, 0));
	std::vector<std::string> startup;
	for (const std::string &line : lines(r.out)) {
		if (line.starts_with("update "))
			break;
		if (!line.ends_with(" sys"))
			startup.push_back(line);
	}
	EXPECT_EQ(startup, (std::vector<std::string>{
				   "init 0x30",
				   "atexit SDL_Quit",
				   "open audio 44100 0x8010 2 2048",
				   "create window \"tovik\" 0x1fff0000 0x1fff0000 800 450 0x20",
				   "create renderer -1 0x4",
				   "stage new 1.77769995",
			   }));
	EXPECT_EQ(loop_trace(r.out), with_shutdown({"update intro", "stage set", "render", "present"}));
	EXPECT_EQ(r.err, "");
}

/* The tests' own guard: a child that writes without end is stopped, and no
 * more of its output is kept than the cap. */
TEST(ShellRun, OutputWithoutEndIsCutAndItsWriterKilled)
{
	const run_result r = run("/usr/bin/yes", {});
	EXPECT_FALSE(r.exited);
	EXPECT_EQ(r.status, SIGKILL);
	EXPECT_EQ(r.out.size(), output_cap);
	EXPECT_TRUE(r.out.starts_with("y\ny\n"));
}

TEST(ShellLoop, DrainsEveryEventBeforeOneUpdateAndFrame)
{
	const run_result r = probe("drain");
	ASSERT_TRUE(exited_with(r, 0));
	EXPECT_EQ(loop_trace(r.out), with_shutdown({
					     "update intro",
					     "render",
					     "present",
					     "event intro 1",
					     "event intro 2",
					     "event intro 3",
					     "update intro",
					     "render",
					     "present",
				     }));

	/* What SDL queued during start-up (device and window events) reaches
	 * the intro before its first update. */
	const std::vector<std::string> all = lines(r.out);
	size_t first_update = 0;
	while (first_update < all.size() && !all[first_update].starts_with("update "))
		first_update++;
	size_t startup_events = 0;
	for (size_t i = 0; i < first_update; i++)
		startup_events += all[i] == "event intro sys";
	EXPECT_GT(startup_events, 0u) << r.out;
}

TEST(ShellLoop, QuitOrTerminatingEndsTheRunBeforeTheEventsBehindIt)
{
	for (const char *script : {"quit", "terminating"}) {
		SCOPED_TRACE(script);
		const run_result r = probe(script);
		ASSERT_TRUE(exited_with(r, 0));
		EXPECT_EQ(loop_trace(r.out), with_shutdown({
						     "update intro",
						     "render",
						     "present",
						     "event intro 1",
					     }));
	}
}

TEST(ShellLoop, ContextIsReadAnewForEveryEventAndUpdate)
{
	const run_result r = probe("switch");
	ASSERT_TRUE(exited_with(r, 0));
	EXPECT_EQ(loop_trace(r.out), with_shutdown({
					     "update intro",
					     "render",
					     "present",
					     "event intro 10", /* switches to the game */
					     "event game 2",
					     "update game", /* switches to the credits */
					     "render",
					     "present",
					     "event credits 3",
					     "update credits",
					     "render",
					     "present",
				     }));
}

TEST(ShellLoop, UnknownContextFailsAnAssertion)
{
	struct {
		const char *script;
		const char *step;
		std::vector<std::string> trace;
	} cases[] = {
		{"nowhere-event", "tovik_event", {"update intro", "render", "present", "event intro 99"}},
		{"nowhere-update", "tovik_update", {"update intro", "render", "present"}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.script);
		const run_result r = probe(c.script);
		ASSERT_FALSE(r.exited) << r.out << r.err;
		EXPECT_EQ(r.status, SIGABRT);
		EXPECT_EQ(loop_trace(r.out), c.trace);
		EXPECT_NE(r.err.find(c.step), std::string::npos) << r.err;
		EXPECT_NE(r.err.find("Assertion `0' failed"), std::string::npos) << r.err;
	}
}

TEST(ShellTicks, StopwatchesReadUnsignedMillisecondsSinceTheirReset)
{
	const run_result r = probe("ticks");
	ASSERT_TRUE(exited_with(r, 0));
	const Uint32 timer_reset = 5000, music_reset = 0xffffff00u;
	auto line = [](const char *what, Uint32 timer, Uint32 music) {
		return std::string(what) + " timer " + std::to_string(timer) + " music " +
		       std::to_string(music);
	};
	EXPECT_EQ(loop_trace(r.out),
		  with_shutdown({
			  "update intro",
			  line("never reset", 5000, 5000),
			  line("timer reset", 0, 5000),
			  line("40 ms on", 40, 5040),
			  line("music reset before the wrap", music_reset - timer_reset, 0),
			  line("after the wrap", Uint32(0x100) - timer_reset, 0x200),
			  "render",
			  "present",
		  }));
}

/* A short WAV file: the mixer loads it as music as it would an Ogg track. */
void write_wav(const std::string &path)
{
	const Uint32 frames = 4410, data_bytes = frames * 4;
	std::vector<Uint8> wav;
	auto u32 = [&](Uint32 v) {
		for (int i = 0; i < 4; i++)
			wav.push_back(Uint8(v >> (8 * i)));
	};
	auto u16 = [&](Uint16 v) {
		wav.push_back(Uint8(v));
		wav.push_back(Uint8(v >> 8));
	};
	auto tag = [&](const char *t) { wav.insert(wav.end(), t, t + 4); };
	tag("RIFF");
	u32(36 + data_bytes);
	tag("WAVE");
	tag("fmt ");
	u32(16);
	u16(1);	    /* PCM */
	u16(2);	    /* channels */
	u32(44100); /* frames per second */
	u32(44100 * 4);
	u16(4);
	u16(16);
	tag("data");
	u32(data_bytes);
	wav.resize(wav.size() + data_bytes);
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(wav.data()),
						    std::streamsize(wav.size()));
}

TEST(ShellMusic, FlagsChooseLoopAndFadeAndEachTrackReplacesTheLast)
{
	temp_dir dir;
	const std::string track = dir.path + "/track.wav";
	write_wav(track);
	const run_result r = probe("music", {"TOVIK_PROBE_MUSIC=" + track,
					     "TOVIK_PROBE_MUSIC_FLAGS=0 3 5 2"});
	ASSERT_TRUE(exited_with(r, 0));
	const std::string loaded = "load music " + track + ": loaded";
	EXPECT_EQ(loop_trace(r.out), with_shutdown({
					     "update intro",
					     "set music 0", /* once, at once */
					     loaded,
					     "volume 32",
					     "play music 1 loops 0",
					     "set music 3", /* for ever, faded in */
					     "halt music",
					     "free music 1",
					     loaded,
					     "volume 32",
					     "fade in music 2 loops -1 over 1000 ms",
					     "set music 5", /* bit 4 means nothing */
					     "halt music",
					     "free music 2",
					     loaded,
					     "volume 32",
					     "play music 3 loops -1",
					     "set music 2",
					     "halt music",
					     "free music 3",
					     loaded,
					     "volume 32",
					     "fade in music 4 loops 0 over 1000 ms",
					     "render",
					     "present",
				     }));
}

TEST(ShellMusic, TrackThatCannotBeLoadedIsFatal)
{
	const run_result r = probe("music", {"TOVIK_PROBE_MUSIC=assets/no-such-track.ogg",
					     "TOVIK_PROBE_MUSIC_FLAGS=0"});
	ASSERT_TRUE(exited_with(r, 1));
	EXPECT_TRUE(r.out.ends_with("load music assets/no-such-track.ogg: failed\n")) << r.out;
	EXPECT_NE(r.err.find("Fatal error: Unable to load music \"assets/no-such-track.ogg\"; "),
		  std::string::npos)
		<< r.err;
}

TEST(ShellMusic, TrackThatCannotBePlayedIsFatal)
{
	temp_dir dir;
	const std::string track = dir.path + "/track.wav";
	write_wav(track);
	for (const char *flags : {"0", "2"}) {
		SCOPED_TRACE(flags);
		const run_result r = probe("music", {"TOVIK_PROBE_MUSIC=" + track,
						     std::string("TOVIK_PROBE_MUSIC_FLAGS=") + flags,
						     "TOVIK_PROBE_FAIL=play"});
		ASSERT_TRUE(exited_with(r, 1));
		EXPECT_NE(r.err.find("Fatal error: Unable to play music; probe refuses play\n"),
			  std::string::npos)
			<< r.err;
	}
}

TEST(ShellStartup, EveryFailingStepIsFatalWithItsOwnLine)
{
	struct {
		std::vector<std::string> env;
		std::string line;
	} cases[] = {
		{{"SDL_VIDEODRIVER=nonexistent"},
		 "Fatal error: Unable to initialize SDL; nonexistent not available\n"},
		{{"TOVIK_PROBE_FAIL=atexit"}, "Fatal error: Unable to set exit handler; "},
		{{"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/nonexistent-tovik-dir/audio.raw"},
		 "Fatal error: Unable to open audio; Couldn't open /nonexistent-tovik-dir/audio.raw\n"},
		{{"TOVIK_PROBE_FAIL=window"}, "Fatal error: Unable to create SDL window; probe refuses window\n"},
		{{"TOVIK_PROBE_FAIL=renderer"},
		 "Fatal error: Unable to create SDL renderer; probe refuses renderer\n"},
		{{"TOVIK_PROBE_FAIL=stage"}, "Fatal error: Unable to create new stage; "},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.line);
		const run_result r = probe("stage", c.env);
		ASSERT_TRUE(exited_with(r, 1));
		EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
		/* No scene runs and nothing is released on the way out. */
		EXPECT_EQ(r.out.find("update "), std::string::npos) << r.out;
		EXPECT_EQ(r.out.find("stage free"), std::string::npos) << r.out;
		EXPECT_EQ(r.out.find("destroy "), std::string::npos) << r.out;
	}
}

/* A user's session without a display: no video driver asked for, neither an
 * X server nor a Wayland compositor, and a runtime directory of its own (as a
 * session has; without one the Wayland client library complains on stderr). */
std::vector<std::string> no_display(const temp_dir &runtime_dir, const std::vector<std::string> &more = {})
{
	std::vector<std::string> env = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY",
					"XDG_RUNTIME_DIR=" + runtime_dir.path};
	env.insert(env.end(), more.begin(), more.end());
	return env;
}

TEST(ShellStartup, VideoDriverThatShowsNothingIsFatalUnlessAskedFor)
{
	temp_dir runtime;
	const std::string fatal = "INFO: Fatal error: Unable to initialize SDL; no display found (SDL picked its ";
	struct {
		const char *name;
		std::vector<std::string> env;
		std::string line; /* empty: the game runs */
	} cases[] = {
		{"nothing asked, offscreen picked", no_display(runtime), fatal + "offscreen video driver)\n"},
		{"empty name, offscreen picked", no_display(runtime, {"SDL_VIDEODRIVER="}),
		 fatal + "offscreen video driver)\n"},
		{"nothing asked, dummy picked", no_display(runtime, {"TOVIK_PROBE_VIDEO_DRIVER=dummy"}),
		 fatal + "dummy video driver)\n"},
		{"nothing asked, x11 picked", no_display(runtime, {"TOVIK_PROBE_VIDEO_DRIVER=x11"}), ""},
		{"offscreen asked", no_display(runtime, {"SDL_VIDEODRIVER=offscreen"}), ""},
		{"dummy asked", {"SDL_VIDEODRIVER=dummy"}, ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		const run_result r = probe("stage", c.env);
		if (c.line.empty()) {
			ASSERT_TRUE(exited_with(r, 0));
			EXPECT_NE(r.out.find("open audio "), std::string::npos) << r.out;
			EXPECT_NE(r.out.find("update intro"), std::string::npos) << r.out;
			continue;
		}
		ASSERT_TRUE(exited_with(r, 1));
		EXPECT_EQ(r.err, c.line);
		/* Found out before the audio device or a window is opened. */
		EXPECT_EQ(r.out, "init 0x30\natexit SDL_Quit\n");
	}
}

/* The real game: the shell on the real scenes and stage. */

std::string tovik_binary()
{
	const char *path = getenv("TOVIK_BINARY");
	return path ? path : "";
}

TEST(ShellGame, FailingStartUpIsFatal)
{
	const run_result r = run(tovik_binary(), {"SDL_VIDEODRIVER=nonexistent"});
	ASSERT_TRUE(exited_with(r, 1));
	EXPECT_NE(r.err.find("Fatal error: Unable to initialize SDL; nonexistent not available\n"),
		  std::string::npos)
		<< r.err;
}

/* Whether pid catches sig yet, from the mask of caught signals in /proc. */
bool catches(pid_t pid, int sig)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	for (std::string line; std::getline(status, line);)
		if (line.starts_with("SigCgt:"))
			return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
	return false;
}

bool ended(pid_t pid)
{
	siginfo_t info = {};
	return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

/* Sends sig once SDL has taken it over (it turns it into a quit event); gives
 * up if the process ends first, and kills it if SDL never takes it. */
template <int sig> void send_once_caught(pid_t pid)
{
	constexpr int polls = 10000; /* ten seconds of 1 ms polls */
	for (int i = 0; i < polls && !ended(pid); i++) {
		if (catches(pid, sig)) {
			kill(pid, sig);
			return;
		}
		usleep(1000);
	}
	if (!ended(pid)) {
		ADD_FAILURE() << "SDL never caught signal " << sig;
		kill(pid, SIGKILL);
	}
}

/* Kills pid, as a failure, unless it ends within ten seconds. */
void end_within_seconds(pid_t pid)
{
	constexpr int polls = 1000; /* ten seconds of 10 ms polls */
	for (int i = 0; i < polls; i++) {
		if (ended(pid))
			return;
		usleep(10000);
	}
	ADD_FAILURE() << "still running after ten seconds";
	kill(pid, SIGKILL);
}

TEST(ShellGame, NoDisplayIsFatalAtStartUp)
{
	temp_dir runtime;
	const run_result r = run(tovik_binary(), no_display(runtime), end_within_seconds);
	ASSERT_TRUE(exited_with(r, 1));
	EXPECT_EQ(r.err, "INFO: Fatal error: Unable to initialize SDL; no display found (SDL picked its "
			 "offscreen video driver)\n");
	EXPECT_EQ(r.out, "");
}

TEST(ShellGame, InterruptOrTerminateEndsTheRunWithStatus0)
{
	struct {
		const char *name;
		void (*send)(pid_t);
	} cases[] = {
		{"SIGINT", send_once_caught<SIGINT>},
		{"SIGTERM", send_once_caught<SIGTERM>},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		const run_result r = run(tovik_binary(), {}, c.send);
		EXPECT_TRUE(exited_with(r, 0));
		EXPECT_EQ(r.err, "");
	}
}

} // namespace
