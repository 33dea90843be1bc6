// The page around the game: reads the address's parameters into the game's command line,
// mounts the saved profile from the browser's IndexedDB before the game starts, and copies it
// back when the game asks (after a save, and at once when the page is hidden).
"use strict";

(function () {
  const profileFolder = "/profile";
  const sessionFile = "/tmp/session.txt";
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const params = new URLSearchParams(window.location.search);

  function show(text, failed) {
    status.textContent = text;
    status.className = failed ? "failed" : "";
    status.style.display = text ? "block" : "none";
  }

  // Only the options a page may set, each checked here and again by the game's own checks: a
  // scene name, a scripted session as text (the game reads and checks it as it checks a
  // --script file; it is never run as code).
  function commandLine() {
    const args = ["--profile", profileFolder];
    const scene = params.get("scene");
    if (scene && /^[A-Za-z]{1,32}$/.test(scene)) args.push("--scene", scene);
    if (params.has("script")) args.push("--script", sessionFile);
    const width = Math.max(1, Math.round(window.innerWidth));
    const height = Math.max(1, Math.round(window.innerHeight));
    args.push("--size", width + "x" + height);
    return args;
  }

  // One copy to IndexedDB at a time; requests made meanwhile become one more copy after it.
  // A copy asked "soon" waits a moment so that a burst of commits is copied once.
  let copying = false, again = false, timer = 0;
  function copyProfile() {
    timer = 0;
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.error("the profile could not be saved in the browser: " + error);
      else console.log("profile saved in the browser");
      if (again) { again = false; copyProfile(); }
    });
  }

  function mountProfile() {
    FS.mkdir(profileFolder);
    FS.mount(IDBFS, {}, profileFolder);
    Module.addRunDependency("profile");
    FS.syncfs(true, function (error) {
      if (error) console.error("no saved profile could be read from the browser: " + error);
      Module.removeRunDependency("profile");
    });
    if (params.has("script")) FS.writeFile(sessionFile, params.get("script"));
  }

  window.Module = {
    canvas: canvas,
    arguments: commandLine(),
    preRun: [mountProfile],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    persistProfile: function (now) {
      if (now) { clearTimeout(timer); copyProfile(); }
      else if (!timer) timer = setTimeout(copyProfile, 1000);
    },
    setStatus: function (text) {
      const loading = /^Downloading data... \((\d+)\/(\d+)\)/.exec(text);
      if (loading) show("Loading Longhaul... " + Math.round(100 * loading[1] / loading[2]) + "%");
      else show(text ? "Loading Longhaul..." : "");
    },
    onAbort: function (what) { show("Longhaul stopped: " + what, true); },
  };

  window.addEventListener("error", function (event) {
    show("Longhaul stopped: " + event.message, true);
  });
  // No context for WebGL 2: say so instead of a black page.
  if (!document.createElement("canvas").getContext("webgl2")) {
    show("This browser cannot run Longhaul: it offers no WebGL 2.", true);
  }
})();
