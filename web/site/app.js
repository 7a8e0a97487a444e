// The page: the window's Code field and "Create and Save" on the core compiled to WebAssembly, and
// the second panel's files, optimum, picture and check. Long work runs in workers. The window's
// module is small and comes first; the workers' module and the table of optima follow, and a file
// that fails to arrive is named on the page while the rest goes on working.
import { saveFile } from './save.js';
import { loadOptima } from './optima.js';
import { drawInstance, describeInstance, assignmentOf } from './picture.js';

const $ = (id) => document.getElementById(id);

// The family fields of the Files and the Optimum sections, from one template.
for (const [section, prefix] of [['Family', ''], ['OptimumFamily', 'Optimum']]) {
    const fields = $('FamilyFields').content.cloneNode(true);
    for (const input of fields.querySelectorAll('input')) input.id = prefix + input.dataset.field;
    $(section).append(fields);
}
const kMaxCodes = 10000;
const kZipLevel = 0;  // stored entries, six times as fast as deflating them at level 6 (and level 1 only twice)
const number = (n) => n.toLocaleString('en');
const message = (error) => error?.message || String(error);

function showPageFailure(text) {
    const status = $('PageStatus');
    status.textContent = status.hidden ? text : `${status.textContent} ${text}`;
    status.hidden = false;
}

// ---- Loading: the window's module first, then the workers' module and the table ----
let core = null;
const coreLoaded = import('./uflgen-page.mjs')
    .then((module) => module.default())
    .then((loaded) => { core = loaded; return loaded; });
coreLoaded.catch((error) => {
    showPageFailure(`The generator could not be loaded (uflgen-page.mjs: ${message(error)}): Create and Save, the `
                    + 'picture and the check need it. Reload the page; a host must serve .mjs as JavaScript and '
                    + '.wasm as application/wasm.');
    $('SpeedButton1').removeAttribute('aria-busy');
});

// The error box: modal, the message as the window shows it, focus back where it came from.
let focusAfterError = null;
function showError(text, returnTo) {
    focusAfterError = returnTo;
    $('ErrorText').textContent = text;
    $('ErrorBox').showModal();
    $('ErrorOk').focus();
}
// Closed by OK or by Escape, the box gives the focus back at once, before the browser's own focus
// return to the button that opened it would run.
function closeError(event) {
    event.preventDefault();
    $('ErrorBox').close();
    focusAfterError?.focus();
    focusAfterError = null;
}
$('ErrorOk').addEventListener('click', closeError);
$('ErrorBox').addEventListener('cancel', closeError);

// A control that a job's start or end disables hands the focus on, and only then: a key typed
// elsewhere while the job ends stays where it was typed.
function disable(control, focusInstead) {
    if (document.activeElement === control) focusInstead.focus();
    control.disabled = true;
}
function setRunning(start, cancel, running) {
    if (running) {
        cancel.disabled = false;
        disable(start, cancel);
    } else {
        start.disabled = false;
        disable(cancel, start);
    }
}

// A worker whose work can be dropped at once: Cancel ends it and starts a fresh one. Its module's
// format table comes with its first message.
class Job {
    constructor(onready, warmUp) {
        this.onready = onready;
        this.warmUp = warmUp;
        this.start();
    }
    start() {
        this.worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
        this.worker.onmessage = (event) => {
            const reply = event.data;
            if (reply.kind === 'ready') this.onready?.(reply.formats);
            else if (reply.kind === 'failed') this.fail(reply.message);
            else if (reply.kind === 'error') this.onfailure?.(reply.message);  // this request's only
            else this.onmessage?.(reply);
        };
        this.worker.onerror = (event) => {
            event.preventDefault();
            this.fail(event.message || 'the worker could not start (worker.js or its module did not load)');
        };
        if (this.warmUp) this.worker.postMessage({ kind: 'warm-up' });
    }
    fail(text) {
        this.failure = text;
        const onfailure = this.onfailure;
        this.onmessage = this.onfailure = null;
        onfailure?.(text);
        this.onready?.(null, text);
    }
    run(request, onmessage, onfailure) {
        if (this.failure) {
            onfailure(this.failure);
            return;
        }
        this.onmessage = onmessage;
        this.onfailure = onfailure;
        this.worker.postMessage(request);
    }
    /// Ends the worker, and with it its work and its memory, and starts a fresh one.
    restart() {
        this.worker.terminate();
        this.onmessage = this.onfailure = null;
        this.start();
    }
}

// ---- The window ----
// Focus that arrives other than by a click in the field selects the whole code, as the window does.
let pointerInCode = false;
$('Edit6').addEventListener('pointerdown', () => { pointerInCode = true; });
$('Edit6').addEventListener('focus', () => {
    if (!pointerInCode) $('Edit6').select();
    pointerInCode = false;
});

// A click that comes before the module is taken when it has arrived, for the code typed by then.
let pendingSave = false;
async function SpeedButton1Click() {
    if (!core) {
        if (pendingSave) return;
        pendingSave = true;
        $('SpeedButton1').setAttribute('aria-busy', 'true');
        try {
            await coreLoaded;
        } catch (error) {
            showError(`The generator could not be loaded: ${message(error)}`, $('Edit6'));
            return;
        } finally {
            pendingSave = false;
            $('SpeedButton1').removeAttribute('aria-busy');
        }
    }
    const parsed = core.parseCode($('Edit6').value);
    if (!parsed.ok) {
        showError(parsed.message, $('Edit6'));
        return;
    }
    const bytes = core.windowFile(parsed.code).slice();
    await save(bytes, `${parsed.code}.txt`, 'window', $('Edit6'));
}
$('SpeedButton1').addEventListener('click', SpeedButton1Click);

async function save(bytes, name, dialog, returnTo) {
    try {
        await saveFile(bytes, name, dialog);
    } catch (e) {
        showError(message(e), returnTo);
    }
}

// ---- Files: any format, one code or a range ----
let formats = null;
const formatNamed = (name) => formats?.find((f) => f.name === name);
const showFormat = () => { $('FormatDescription').textContent = formatNamed($('Format').value)?.description ?? ''; };
$('Format').addEventListener('change', showFormat);

function formatsArrived(list, failure) {
    if (formats) return;
    if (!list) {
        $('Format').options[0].text = 'not available';
        $('FormatDescription').textContent = `The files cannot be made: ${failure}.`;
        return;
    }
    formats = list;
    document.body.dataset.formats = 'yes';
    $('Format').replaceChildren(...list.map((f) => new Option(`${f.name} (${f.extension})`, f.name)));
    showFormat();
    $('SaveCodes').disabled = false;
}
let generator = null;  // started once the window's module has arrived: it waits for nothing else

// A user's text in a message: whole up to 40 characters, else its first 40 and "...", as the
// modules quote.
const quote = (text) => `'${text.length > 40 ? `${text.slice(0, 40)}...` : text}'`;

// The family of the fields, read as the command-line tool reads its family options: each value's
// form here, the family by the core's one reader of its text, which checks every range.
const kFamilyFields = [['Facilities', 'facilities'], ['Clients', 'clients'], ['Links', 'links'], ['Costs', 'costs'],
                       ['FixedCost', 'fixed-cost']];
function familyOrError(prefix = '') {
    const items = [];
    for (const [field, key] of kFamilyFields) {
        const id = prefix + field;
        const value = $(id).value;
        if (value === '') continue;
        const name = $(id).parentElement.firstChild.textContent.trim();
        if (key === 'costs' ? !/^[0-9]+\.\.[0-9]+$/.test(value) : !/^[0-9]+$/.test(value)) {
            const what = key === 'costs' ? 'a range LO..HI of whole numbers' : 'a whole number';
            return { ok: false, message: `${name}: ${quote(value)} is not ${what}.`, field: $(id) };
        }
        items.push(`${key}=${value}`);
    }
    const family = core.parseFamily(items.join(' '));
    return family.ok ? family : { ...family, field: $(`${prefix}Facilities`) };
}
const kMaxStream = 1e9;  // bytes of one stream or one file that a page makes at most

function rangeOrError(text) {
    const range = core.parseCodeRange(text);
    if (range.ok && range.count > kMaxCodes) {
        return { ok: false, message: `'${text}' holds ${number(range.count)} codes; the page saves at most 10,000 at a time.` };
    }
    return range;
}

let filesJob = null;  // { name, total } of the running job
function endFiles(text) {
    filesJob = null;
    setRunning($('SaveCodes'), $('CancelFiles'), false);
    $('FilesBar').hidden = true;
    $('FilesProgress').textContent = text;
}

$('FilesForm').addEventListener('submit', (event) => {
    event.preventDefault();
    if (!formats || !core || filesJob) return;
    const range = rangeOrError($('Codes').value);
    if (!range.ok) return showError(range.message, $('Codes'));
    const family = familyOrError();
    if (!family.ok) return showError(family.message, family.field);
    const format = formatNamed($('Format').value);
    const zip = $('Zip').checked;
    if (!zip && range.count > 1 && format.oneInstancePerFile) {
        return showError(`the ${format.name} format holds one instance per file, and ${range.count} codes were given: save them as a zip of one file per code.`, $('Codes'));
    }
    // The solver formats name each link in a few words of their own: eight times the instance
    // text is more than they take (MPS, the largest, about six and a half).
    const fileBound = family.textBound * (format.name === 'sparse' ? 1 : 8);
    const bytes = zip ? fileBound : fileBound * range.count;
    if (bytes > kMaxStream) {
        return showError(`${zip ? 'one file' : 'the stream'} of ${family.isDefault ? 'these codes' : 'this family'} may take up to `
                         + `${number(Math.ceil(bytes / 1e6))} MB; the page makes at most ${number(kMaxStream / 1e6)} MB `
                         + `${zip ? 'a file' : 'at a time: save fewer codes, or a zip'}.`, $('Codes'));
    }
    const codes = range.count === 1 ? `${range.first}` : `${range.first}..${range.last}`;
    const name = `${codes}${zip ? '.zip' : format.extension}`;
    filesJob = { name, total: range.count };
    setRunning($('SaveCodes'), $('CancelFiles'), true);
    $('FilesBar').value = 0;
    $('FilesBar').hidden = false;
    $('FilesProgress').textContent = `${name}: making ${number(range.count)} file${range.count === 1 ? '' : 's'}…`;
    generator.run({ kind: 'generate', format: format.name, extension: format.extension, first: range.first,
                    count: range.count, zip, level: kZipLevel, family: family.isDefault ? '' : family.text,
                    batch: Math.max(1, Math.min(250, Math.floor(4e6 / fileBound))) },
        async (reply) => {
            if (reply.kind === 'progress') {
                filesJob.done = reply.done;
                $('FilesBar').value = reply.done / reply.total;
                $('FilesProgress').textContent = `${name}: ${number(reply.done)} of ${number(reply.total)} made…`;
            } else if (reply.kind === 'file') {
                // A large stream stays in the worker's memory, which never shrinks: a fresh worker frees it.
                if (reply.bytes.size > 64e6) generator.restart();
                endFiles(`${name}: ${number(reply.bytes.size)} bytes`);
                await save(reply.bytes, name, zip ? 'zip' : format.name, $('SaveCodes'));
            }
        },
        (failure) => {
            endFiles('');
            showError(failure, $('SaveCodes'));
        });
});
$('CancelFiles').addEventListener('click', () => {
    if (!filesJob) return;
    const { name, done = 0, total } = filesJob;
    generator.restart();
    endFiles(`${name}: cancelled after ${number(done)} of ${number(total)}; nothing saved.`);
});

// ---- Optimum, picture and check ----
// What the Optimum section is about: a code and its family. Results are kept per code and family
// for as long as the page is open: the table's (the default family's), and those solved here (a
// cancelled run's best solution too, marked as not proven). Only what the section shows is ever
// drawn; a solve reports under its own code and family wherever it runs.
let optima = null;  // the table, once it has arrived
let optimaFailure = null;
const solved = new Map();  // key(subject) -> { value, facilities, proven, bound, source }
let shown = null;  // the subject shown

const key = ({ code, family }) => `${family.isDefault ? '' : family.text}|${code}`;
const named = ({ code, family }) => `Code ${code}${family.isDefault ? '' : ` of ${family.text}`}`;

function resultOf(subject) {
    const here = solved.get(key(subject));
    if (here?.proven || !subject.family.isDefault) return here;
    const row = optima?.row(subject.code);
    if (row) return { ...row, source: `the table, ${row.proven ? 'optimal' : 'best known'}` };
    return here;
}

function resultText(subject, result) {
    if (!result.proven) {
        const open = result.facilities ? `, ${result.facilities.length} open facilities: ${result.facilities.join(' ')}` : '';
        return `${named(subject)}: best found ${result.value}, not proven (the optimum lies between `
               + `${number(result.bound)} and ${number(result.value)})${open} (${result.source}).`;
    }
    return `${named(subject)}: optimum ${result.value}, ${result.facilities.length} open facilities: `
           + `${result.facilities.join(' ')} (${result.source}).`;
}

function show(subject) {
    shown = subject;
    const { code, family } = subject;
    const result = resultOf(subject);
    const facilities = result?.facilities ?? [];
    const canvas = $('Picture');
    if (family.defaultMatrix) {
        const matrix = core.matrix(code).slice();
        drawInstance(canvas, matrix, facilities, facilities.length ? assignmentOf(matrix, facilities) : []);
        canvas.setAttribute('aria-label', describeInstance(code, result));
    } else {
        canvas.getContext('2d').clearRect(0, 0, canvas.width, canvas.height);
        canvas.setAttribute('aria-label', `No picture: it shows instances of 100 facilities, 100 clients, 10 links `
                                          + `and costs 0..4 only, and ${family.text} is another family.`);
    }
    if (result) {
        $('OptimumText').textContent = resultText(subject, result);
    } else if (!family.isDefault) {
        $('OptimumText').textContent = `${named(subject)}: the table holds the default family only; Solve finds `
                                       + 'and proves its optimum here.';
    } else if (!optima && !optimaFailure) {
        $('OptimumText').textContent = `Code ${code}: loading the table of optima…`;
    } else if (optimaFailure) {
        $('OptimumText').textContent = `Code ${code}: the table of optima could not be loaded (${optimaFailure}); `
                                       + 'Solve finds and proves its optimum here.';
    } else {
        $('OptimumText').textContent = `Code ${code} is not in the table of codes ${optima.first}..${optima.last}: `
                                       + 'Solve finds and proves its optimum here.';
    }
}

// The code and family of the Optimum section's fields, or null when a refusal was shown.
function optimumSubject() {
    const parsed = core.parseCode($('OptimumCode').value);
    if (!parsed.ok) {
        showError(parsed.message, $('OptimumCode'));
        return null;
    }
    const family = familyOrError('Optimum');
    if (!family.ok) {
        showError(family.message, family.field);
        return null;
    }
    return { code: parsed.code, family };
}

$('OptimumForm').addEventListener('submit', (event) => {
    event.preventDefault();
    if (!core) return;
    const subject = optimumSubject();
    if (subject) show(subject);
});

function progressLine(subject, p) {
    return `${named(subject)}: nodes ${number(p.nodes)} · best ${number(p.value)} · bound ${number(p.bound)} · `
           + `${p.seconds.toFixed(1)} s`;
}

let solver = null;  // started with the first solve
let solving = null;  // { subject, last } of the running solve
function endSolve(text) {
    solving = null;
    setRunning($('Solve'), $('Cancel'), false);
    $('SolveProgress').textContent = text;
}
// A result that belongs to what is shown replaces what is shown; any other waits for its Show.
function keep(subject, result) {
    solved.set(key(subject), result);
    if (shown && key(subject) === key(shown)) show(shown);
}
const kMaxSolved = 512;  // facilities and clients of the largest instance the solver takes
const familyOf = (subject) => (subject.family.isDefault ? '' : subject.family.text);

$('Solve').addEventListener('click', () => {
    if (!core || solving) return;
    const subject = optimumSubject();
    if (!subject) return;
    const { facilities, clients } = subject.family;
    if (facilities > kMaxSolved || clients > kMaxSolved) {
        showError(`the solver takes instances of up to ${kMaxSolved} facilities and ${kMaxSolved} clients; `
                  + `${subject.family.text} is larger.`, $('OptimumFacilities'));
        return;
    }
    solver ??= new Job(null, false);
    solving = { subject, last: null };
    setRunning($('Solve'), $('Cancel'), true);
    $('SolveProgress').textContent = `${named(subject)}: solving…`;
    solver.run({ kind: 'solve', code: subject.code, family: familyOf(subject) }, (reply) => {
        if (reply.kind === 'progress') {
            solving.last = reply;
            $('SolveProgress').textContent = progressLine(subject, reply);
        } else if (reply.kind === 'solved') {
            endSolve(`${named(subject)}: optimum ${reply.value}, proven, ${number(reply.nodes)} nodes, `
                     + `${reply.seconds.toFixed(2)} s.`);
            keep(subject, { value: reply.value, facilities: reply.facilities, proven: true, source: 'solved here' });
        }
    }, (failure) => {
        endSolve(`${named(subject)}: the solver stopped: ${failure}`);
    });
    // Drawn while the worker has started: the picture costs the solve nothing.
    if (!shown || key(shown) !== key(subject)) show(subject);
});

// A worker cannot be told to stop a run, only ended, and the progress it reported names no
// facilities. A run stopped after the nodes of the last report finds that report's solution
// again, in a worker of its own, while the page goes on.
function findAgain(subject, last) {
    const again = new Job(null, false);
    const done = (result) => {
        again.worker.terminate();
        if (!solved.get(key(subject))?.proven) keep(subject, result);
    };
    again.run({ kind: 'solve', code: subject.code, family: familyOf(subject), nodeLimit: last.nodes }, (reply) => {
        if (reply.kind !== 'solved') return;
        done({ value: reply.value, facilities: reply.facilities, bound: Math.max(last.bound, reply.bound),
               proven: reply.optimal, source: reply.optimal ? 'solved here' : 'solved here, cancelled' });
    }, () => done({ value: last.value, facilities: null, bound: last.bound, proven: false,
                    source: 'solved here, cancelled; its facilities could not be found again' }));
}

$('Cancel').addEventListener('click', () => {
    if (!solving) return;
    const { subject, last } = solving;
    solver.restart();
    if (!last) {
        endSolve(`${named(subject)}: cancelled before the first solution.`);
        return;
    }
    endSolve(`${named(subject)}: cancelled after ${last.seconds.toFixed(1)} s. The optimum lies between `
             + `${number(last.bound)} and ${number(last.value)}; the best solution found is kept, not proven.`);
    if (!solved.get(key(subject))?.proven) {
        keep(subject, { value: last.value, facilities: null, bound: last.bound, proven: false,
                        source: 'solved here, cancelled; finding its facilities again…' });
        findAgain(subject, last);
    }
});

$('CheckForm').addEventListener('submit', (event) => {
    event.preventDefault();
    if (!core) return;
    const subject = optimumSubject();
    if (!subject) return;
    const result = core.checkSolution(subject.code, $('CheckText').value, familyOf(subject));
    const read = result.kind === 'ufllib' ? 'UflLib solution' : 'open facilities';
    const parts = [];
    if (result.cost !== undefined) parts.push(`Cost ${result.cost}`);
    if (result.message) parts.push(result.message);
    $('CheckResult').textContent = `${read} of ${named(subject).replace('Code', 'code')}: ${parts.join('; ')}`;
    $('CheckResult').dataset.cost = result.cost ?? '';
    $('CheckResult').dataset.ok = result.ok;
});

// The window starts with the focus in the Code field and its text selected.
$('Edit6').focus();
$('Edit6').select();
document.body.dataset.window = 'yes';

// Once the window's module is here (or has failed), the rest may use the connection.
coreLoaded.finally(() => {
    generator = new Job(formatsArrived, true);
    loadOptima('optima.bin').then(
        (table) => { optima = table; },
        (error) => { optimaFailure = message(error); })
        .then(() => {
            if (core && shown) show(shown);
            document.body.dataset.table = optima ? 'yes' : 'failed';
        });
}).catch(() => {});
coreLoaded.then(() => {
    const parsed = core.parseCode($('OptimumCode').value);
    const family = familyOrError('Optimum');
    show({ code: parsed.ok ? parsed.code : 332, family: family.ok ? family : core.parseFamily('') });
    document.body.dataset.ready = 'yes';
}, () => {});  // a module that failed to load is named on the page already
