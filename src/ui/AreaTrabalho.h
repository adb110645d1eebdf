#pragma once
// Pieces the work areas of the file runs share: the title band and the
// status lists with their state pictures.
#include <QIcon>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace vivez {

class ListaStatus;

// The title band `pTitulo`: the caption in large bold white letters on blue.
QLabel* CriaFaixaTitulo(const QString& texto, QWidget* pai);

// The state picture of a status-list row, drawn once: 0 incorrect data (a
// cross), 1 written (a tick), 2 being written, 3 no information found,
// 4 not written by the run.
QIcon IconeEstadoArquivo(int estado);

// The legend under a status list: each state's picture followed by its caption.
QHBoxLayout* CriaLegendaEstados(const QList<QPair<int, QString>>& estados, QWidget* pai);

// Fills row `linha` of a status list when the row is there: the texts column
// by column, and on the first column the state's picture with its caption as
// the tool tip.
void PreencheLinhaStatus(QTreeWidget* lista, int linha, const QStringList& textos, int estado,
                         const QString& legenda);

// A row just added to a status list, shown at once: the list scrolls to it,
// paints and takes the focus.
void MostraLinhaNova(QTreeWidget* lista);

// The status list `lstStatus`: read-only, whole rows selected one at a time,
// the columns with their titles and widths.
QTreeWidget* CriaListaStatus(const QList<QPair<QString, int>>& colunas, QWidget* pai);

// The status title `lblStatus`, in bold.
QLabel* CriaRotuloStatus(QWidget* pai);

// A progress bar named `nome`, at 0 of `maximo`.
QProgressBar* CriaBarraProgresso(const QString& nome, int maximo, QWidget* pai);

// "Gerar Arquivos" (`btnGeraArq`).
QPushButton* CriaBotaoGerar(QWidget* pai);

// A narrow "..." button named `nome`, beside the edit it fills.
QPushButton* CriaBotaoBusca(const QString& nome, QWidget* pai);

// The accounting entity of a run: the code `edEmpresa` (digits only; the run
// checks the text again), the lookup `btnEntidade` and the name `lblNome`
// in bold, cut on screen rather than widening its panel.
struct CamposEntidade {
    QLineEdit* edEmpresa;
    QPushButton* btnEntidade;
    QLabel* lblNome;
};
CamposEntidade CriaCamposEntidade(QWidget* pai);

// The status list and title of a work area follow its run's list: a row
// added gets an item, which `preenche` fills (as it does a row changed) and
// which is shown at once unless `mostraNova` says no; the list emptied
// empties it; the title goes to `titulo`, painted at once.
void LigaListaStatus(ListaStatus* status, QTreeWidget* lista, QLabel* titulo, std::function<void(int)> preenche,
                     std::function<bool(int)> mostraNova = {});

} // namespace vivez
