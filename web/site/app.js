// The page: the window's Code field and "Create and Save" on the core compiled to WebAssembly, and
// the second panel's files, optimum, picture and check. Long work runs in workers.
import LoadUflgen from './uflgen.mjs';
import { saveFile } from './save.js';
import { loadOptima } from './optima.js';
import { drawInstance, describeInstance, assignmentOf } from './picture.js';

const $ = (id) => document.getElementById(id);
const kMaxCodes = 10000;
const kCaption = ' '.repeat(47) + 'Benchmarks generator';
const kDescription = [
    '     This generator creates a  g[ij]  matrix  of  transportation costs  for  the ',
    '     Uncapacitated  Facility  Location Problem.  The matrix  has   exactly ',
    '     10 noninfinity elements for each colomn j.  In other words, each client ',
    '     has exactly 10 available facilities. The fixed costs are  equal  to 3000 ',
    '     for all facilities.',
    '',
    '    The generator allows to choose  a  convenient  drive  and  saves  the ',
    '     noninfinity elements of the matrix in the following format: ',
    '                     i   j  g[ij]  - facility, client, transportation cost. ',
    '    The resulted file has 1000 rows.',
].join('\n');

const core = await LoadUflgen();
const formats = core.formats();
const formatNamed = (name) => formats.find((f) => f.name === name);
const optima = await loadOptima('optima.csv');

// The error box: modal, the message as the window shows it, focus back where it came from.
let focusAfterError = null;
function showError(message, returnTo) {
    focusAfterError = returnTo;
    $('ErrorText').textContent = message;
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

// A worker whose work can be dropped at once: Cancel ends it and starts a fresh one.
class Job {
    constructor(warmUp) {
        this.warmUp = warmUp;
        this.start();
    }
    start() {
        this.worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
        this.worker.onmessage = (event) => this.onmessage?.(event.data);
        this.worker.onerror = (event) => this.onfailure?.(event.message || 'the worker stopped');
        if (this.warmUp) this.worker.postMessage({ kind: 'warm-up' });
    }
    run(message, onmessage, onfailure) {
        this.onmessage = onmessage;
        this.onfailure = onfailure;
        this.worker.postMessage(message);
    }
    /// Ends the worker, and with it its work and its memory, and starts a fresh one.
    restart() {
        this.worker.terminate();
        this.onmessage = this.onfailure = null;
        this.start();
    }
}
const generator = new Job(true);
const solver = new Job(false);

// ---- The window ----
$('Form1Caption').textContent = kCaption;
$('Memo1').value = kDescription;

// Focus that arrives other than by a click in the field selects the whole code, as the window does.
let pointerInCode = false;
$('Edit6').addEventListener('pointerdown', () => { pointerInCode = true; });
$('Edit6').addEventListener('focus', () => {
    if (!pointerInCode) $('Edit6').select();
    pointerInCode = false;
});

async function SpeedButton1Click() {
    const parsed = core.parseCode($('Edit6').value);
    if (!parsed.ok) {
        showError(parsed.message, $('Edit6'));
        return;
    }
    const bytes = core.instanceBytes('sparse', parsed.code, 1).slice();
    await save(bytes, `${parsed.code}.txt`, 'window', $('Edit6'));
}
$('SpeedButton1').addEventListener('click', SpeedButton1Click);

async function save(bytes, name, dialog, returnTo) {
    try {
        await saveFile(bytes, name, dialog);
    } catch (e) {
        showError(e.message || String(e), returnTo);
    }
}

// ---- Files: any format, one code or a range ----
for (const f of formats) $('Format').add(new Option(`${f.name} (${f.extension})`, f.name));
const showFormat = () => { $('FormatDescription').textContent = formatNamed($('Format').value).description; };
$('Format').addEventListener('change', showFormat);
showFormat();

function rangeOrError(text) {
    const range = core.parseCodeRange(text);
    if (range.ok && range.count > kMaxCodes) {
        return { ok: false, message: `'${text}' holds ${range.count.toLocaleString('en')} codes; the page saves at most 10,000 at a time.` };
    }
    return range;
}

$('FilesForm').addEventListener('submit', (event) => {
    event.preventDefault();
    const range = rangeOrError($('Codes').value);
    if (!range.ok) return showError(range.message, $('Codes'));
    const format = formatNamed($('Format').value);
    const zip = $('Zip').checked;
    if (!zip && range.count > 1 && format.oneInstancePerFile) {
        return showError(`the ${format.name} format holds one instance per file, and ${range.count} codes were given: save them as a zip of one file per code.`, $('Codes'));
    }
    const single = range.count === 1;
    const name = single ? `${range.first}${format.extension}`
                        : `${range.first}..${range.last}${zip ? '.zip' : format.extension}`;
    $('SaveCodes').disabled = true;
    $('FilesProgress').textContent = `Generating ${range.count.toLocaleString('en')} code${single ? '' : 's'}…`;
    const done = () => { $('SaveCodes').disabled = false; };
    generator.run({ kind: 'generate', format: format.name, extension: format.extension, first: range.first, count: range.count, zip: zip && !single },
        async (reply) => {
            if (reply.kind === 'progress') {
                $('FilesProgress').textContent = `Generated ${reply.done.toLocaleString('en')} of ${reply.total.toLocaleString('en')}`;
            } else if (reply.kind === 'file') {
                // A large stream stays in the worker's memory, which never shrinks: a fresh worker frees it.
                if (reply.bytes.size > 64e6) generator.restart();
                $('FilesProgress').textContent = `${name}: ${reply.bytes.size.toLocaleString('en')} bytes`;
                done();
                await save(reply.bytes, name, zip && !single ? 'zip' : format.name, $('SaveCodes'));
            }
        },
        (message) => { done(); $('FilesProgress').textContent = ''; showError(message, $('SaveCodes')); });
});

// ---- Optimum, picture and check ----
let shown = null;  // { code, matrix, facilities, value, proven }

function show(code, solution, source) {
    const matrix = core.matrix(code).slice();
    shown = { code, matrix, ...solution };
    if (solution) shown.assignment = assignmentOf(matrix, solution.facilities);
    drawInstance($('Picture'), matrix, shown.facilities ?? [], shown.assignment ?? []);
    $('Picture').setAttribute('aria-label', describeInstance(code, solution));
    if (!solution) {
        $('OptimumText').textContent = `Code ${code} is not in the table of codes ${optima.first}..${optima.last}: Solve finds and proves its optimum here.`;
        return;
    }
    const what = solution.proven ? 'optimum' : 'best found';
    $('OptimumText').textContent = `Code ${code}: ${what} ${solution.value}, ${solution.facilities.length} open facilities: ${solution.facilities.join(' ')} (${source}).`;
}

function showOptimum() {
    const parsed = core.parseCode($('OptimumCode').value);
    if (!parsed.ok) {
        showError(parsed.message, $('OptimumCode'));
        return null;
    }
    if (!shown || shown.code !== parsed.code) $('SolveProgress').textContent = '';
    const row = optima.rows.get(parsed.code);
    show(parsed.code, row ? { value: row.value, facilities: row.facilities, proven: row.status === 'optimal' } : null,
         row ? `the table, ${row.status}` : '');
    return parsed.code;
}
$('OptimumForm').addEventListener('submit', (event) => {
    event.preventDefault();
    showOptimum();
});

const number = (n) => n.toLocaleString('en');
function progressLine(p) {
    return `nodes ${number(p.nodes)} · best ${number(p.best)} · bound ${number(p.bound)} · ${p.seconds.toFixed(1)} s`;
}

function setSolving(running) {
    $('Solve').disabled = running;
    $('Cancel').disabled = !running;
}
let lastProgress = null;
$('Solve').addEventListener('click', () => {
    const code = showOptimum();
    if (code === null) return;
    setSolving(true);
    lastProgress = null;
    $('SolveProgress').textContent = `Solving code ${code}…`;
    solver.run({ kind: 'solve', code, rounds: true }, (reply) => {
        if (reply.kind === 'progress') {
            lastProgress = reply;
            $('SolveProgress').textContent = progressLine(reply);
        } else if (reply.kind === 'solved') {
            setSolving(false);
            $('SolveProgress').textContent = `Solved: optimum ${reply.value}, proven, ${number(reply.nodes)} nodes, ${reply.seconds.toFixed(2)} s.`;
            show(code, { value: reply.value, facilities: reply.facilities, proven: true }, 'solved here');
            $('Solve').focus();
        }
    }, (message) => {
        setSolving(false);
        showError(message, $('Solve'));
    });
    $('Cancel').focus();
});
$('Cancel').addEventListener('click', () => {
    solver.restart();
    setSolving(false);
    $('SolveProgress').textContent = lastProgress
        ? `Cancelled. The optimum lies between ${number(lastProgress.bound)} and ${number(lastProgress.best)}.`
        : 'Cancelled.';
    $('Solve').focus();
});

$('CheckForm').addEventListener('submit', (event) => {
    event.preventDefault();
    const parsed = core.parseCode($('OptimumCode').value);
    if (!parsed.ok) return showError(parsed.message, $('OptimumCode'));
    const result = core.checkSolution(parsed.code, $('CheckText').value);
    const read = result.kind === 'ufllib' ? 'UflLib solution' : 'open facilities';
    const parts = [];
    if (result.cost !== undefined) parts.push(`Cost ${result.cost}`);
    if (result.message) parts.push(result.message);
    $('CheckResult').textContent = `${read} of code ${parsed.code}: ${parts.join('; ')}`;
    $('CheckResult').dataset.cost = result.cost ?? '';
    $('CheckResult').dataset.ok = result.ok;
});

showOptimum();
$('Edit6').focus();
document.body.dataset.ready = 'yes';
