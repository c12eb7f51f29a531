// Helpers shared by the JScript tests. An uncaught exception ends the script
// without its sentinel line, which fails the test.
var checks = 0, failures = 0;

function fail(label, message) {
  failures++;
  WScript.Echo("FAIL " + label + ": " + message);
}

function eq(label, got, want) {
  checks++;
  if (got !== want) fail(label, "got -->|" + got + "|<-- want -->|" + want + "|<--");
}

// fn() throws with e.number (the whole failure code) and e.description.
function throws(label, fn, number, description) {
  checks++;
  try {
    fn();
  } catch (e) {
    if (e.number !== number || e.description !== description) {
      fail(label, "error " + e.number + " " + e.description + ", want " + number + " " + description);
    }
    return;
  }
  fail(label, "no error");
}

function finish() {
  WScript.Echo("SENTINEL checks=" + checks + " failures=" + failures);
  WScript.Quit(failures === 0 ? 0 : 1);
}

function newBuilder() { return new ActiveXObject("Orbelin.clsOrbelin"); }
// ---- test ----
