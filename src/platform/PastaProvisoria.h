#pragma once
// A folder of its own where a run writes the files meant for a target folder,
// so that the target changes only when the run ends well.
//
// The files wait in a hidden folder beside the target (on the same disk, so
// that moving them in is a rename), or hidden inside the target when the
// folder beside it cannot be used (no right to write there, or another disk,
// as for a removable disk's own folder). confirma() moves them in, each one
// replacing the file of the same name in one step where the disk allows it; a
// run that stops before, or a move that fails, leaves every file of the
// target as it was. The folder goes with the object.
//
// A folder left by a run that was killed is not output: its name is ".vivez-"
// and the target's name, or ".vivez-" alone inside the target, followed by six
// letters or digits; its place is chosen from the target's real path, so
// that any path or link leading to the target finds it. A run takes its lock
// in it first (TravaPasta: renewed while the run lives, so that any
// workstation soon knows a dead run's), then writes its mark, whose first
// line only this program writes and names the target folder, followed by the
// names of the files the run writes there. A folder inside the target is the
// target's whatever name its mark gives (a disk's root is named by its
// mount); one beside it, only when its mark names it. The next run for the
// same target removes it, first putting the target back as it was when the
// run was killed while it moved its files in; it removes only what a run
// writes there, by name, and leaves the folder where anything else is in it.
// A folder under such a name whose mark does not say it is a run's for this
// target is never touched, unless it is empty or holds nothing but what a
// run makes as it begins (a run killed right then). A folder whose run is
// alive, starting or not, is never removed. A folder that holds files of the
// target which could not be put back is never removed either: the next run
// tries again.
//
// An earlier file goes back only over the file its own run moved in, known
// by its digest (the same on any mount and any workstation, whatever time a
// disk gives it). Where the target holds another file (changed by hand after
// the kill), both are kept: the earlier one in the run's folder, which the
// message names. A run puts back every leftover of its target under the
// target's lock of moves, just before its own moves, and moves nothing in
// over a name that a leftover it cannot put back now may still put back: no
// put-back ever undoes a later run's files. The moves in, and back, of any
// run hold that lock; another run waits a while for it, then gives up with a
// message that says whether a run is writing there now, or from when a new
// run will put back a killed one's files.
#include <QString>
#include <QStringList>

#include <memory>


namespace vivez {

class TravaPasta;

class PastaProvisoria {
public:
    // A new folder for the files `nomes` of `destino` (an existing folder;
    // with or without the final "/"). ok() tells whether it could be made.
    PastaProvisoria(const QString& destino, const QStringList& nomes);
    ~PastaProvisoria();
    PastaProvisoria(const PastaProvisoria&) = delete;
    PastaProvisoria& operator=(const PastaProvisoria&) = delete;

    bool ok() const { return !m_caminho.isEmpty(); }
    // Why the folder could not be made, or why confirma() failed.
    QString erro() const { return m_erro; }
    // The folder, ending with "/"; empty when it could not be made.
    QString caminho() const { return m_caminho; }
    // The target folder by its real path (links resolved), ending with "/".
    QString destino() const { return m_destino; }

    // Moves the files of the folder into the target, replacing those of the
    // same names. False, with erro(), when one could not be moved: then the
    // target holds exactly what it held before, unless putting it back
    // failed too (destinoComoEra() is false, and erro() says what stayed
    // where; the folder stays when the object goes, for the next run).
    // Before the first move it puts back what runs killed in the target
    // left; one it cannot put back now that may still put back a name of
    // this run stops it there: nothing moves, and erro() says which files
    // mix two runs and where their earlier files are.
    bool confirma();
    // False after a confirma() that could not put the target back as it was,
    // or that found another run's moves holding the target (it may hold part
    // of the files of a run killed as it moved them; erro() says when the
    // next run can put it back).
    bool destinoComoEra() const { return m_destinoComoEra; }
    // Puts back and removes what runs killed in the target left, before the
    // run writes its files, where no other run moves files in now (else
    // confirma() does it).
    void limpaSobras();
    // What limpaSobras() and confirma() found of runs killed in the target:
    // what they could not put back (which files mix two runs, where their
    // earlier files are, and when they go back; as the last look found it),
    // and where they kept both copies; empty when nothing. A confirma() that
    // fails over such a leftover says it in erro() instead.
    QString aviso() const;

    // Puts back and removes the folders of runs for `destino` that are no
    // longer alive, as a run does before its moves. Empty when it did, or
    // found none; else what it could not do, or kept, with each folder.
    static QString limpaSobras(const QString& destino);

private:
    bool cria(const QString& modelo);
    // Puts back and removes the target's leftovers, under the target's lock
    // of moves; true when one it could not put back may still put back a
    // name of this run.
    bool resolveSobras();
    void remove();

    QString m_destino;
    QString m_caminho;
    QStringList m_nomes;
    QString m_erro;
    QStringList m_guardados;
    QStringList m_pendentes;
    bool m_destinoComoEra = true;
    std::unique_ptr<TravaPasta> m_trava;
};

} // namespace vivez
