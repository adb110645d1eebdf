/*
 * Relates the local court chart rows (CONPLA_TCE) to the accounts of the court's chart file,
 * either by hand or by five automatic passes. PlanoContasTCE keeps the file's accounts sorted by
 * CONTA, plus, for each trimmed posting kind, the indices of that kind's accounts, so exact and
 * prefix lookups are both binary searches. PassosRelacionamento works on plain LinhaPlano copies
 * and returns the new codes. RelacionamentoPlano reads those rows from cdsCONPLA_VURN, writes the
 * codes back by BALCO and saves through SalvaAlteracoes. Lookups find nothing until the chart has
 * been read.
 */
#include "registrations/RelacionamentoPlano.h"

#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "registrations/ULista.h"

#include <QFileInfo>
#include <algorithm>

namespace vivez {

namespace {

const QString Atencao = QStringLiteral("Atenção");
const QString CampoBalco = QStringLiteral("BALCO");
const QString CampoCodigo = QStringLiteral("CODIGO_TCE");
const QString CampoEscrituracao = QStringLiteral("ESCRITURACAO");

// Prefix lengths of the passes after the first.
constexpr int Prefixos[] = {5, 4, 3, 2};

// A code made only of blanks counts as unrelated, like an empty one.
bool semRelacao(const QString& codigo) { return codigo.trimmed().isEmpty(); }

} // namespace

bool MesmaEscrituracao(const QString& local, const QString& tce)
{
    return local.trimmed() == tce.trimmed();
}

// ------------------------------------------------------------ PlanoContasTCE

QString PlanoContasTCE::Caminho() { return CaminhoDaLista(ArquivoPlanoTCE); }

bool PlanoContasTCE::Existe() { return QFileInfo::exists(Caminho()); }

bool PlanoContasTCE::Carrega()
{
    const QString caminho = Caminho();
    // When the file is missing, nothing is touched, so any chart read before stays in use and
    // Carregado keeps its value.
    if (!QFileInfo::exists(caminho))
        return false;
    const DataPacket p = DataPacket::loadFromFile(caminho);
    const int conta = p.indexOf(QStringLiteral("CONTA"));
    const int descricao = p.indexOf(QStringLiteral("DESCRICAO"));
    const int escrituracao = p.indexOf(CampoEscrituracao);
    // Only CONTA is required. A missing DESCRICAO or ESCRITURACAO column leaves that member empty
    // in every account.
    if (conta < 0)
        throw ErroDataSet(QStringLiteral("%1: Field 'CONTA' not found").arg(ArquivoPlanoTCE));
    std::vector<ContaTCE> contas;
    contas.reserve(size_t(p.rows.size()));
    for (const QVariantList& linha : p.rows) {
        contas.push_back({linha.value(conta).toString(), descricao < 0 ? QString() : linha.value(descricao).toString(),
                          escrituracao < 0 ? QString() : linha.value(escrituracao).toString()});
    }
    Define(std::move(contas));
    return true;
}

void PlanoContasTCE::Define(std::vector<ContaTCE> contas)
{
    // stable_sort keeps the file order among equal codes, so Conta returns the first of them as it
    // appeared in the file.
    std::stable_sort(contas.begin(), contas.end(),
                     [](const ContaTCE& a, const ContaTCE& b) { return a.conta < b.conta; });
    m_contas = std::move(contas);
    m_porEscrituracao.clear();
    // Indices are pushed in ascending order over the sorted vector, so each kind's list is itself
    // in CONTA order. PrimeiraComPrefixo's binary search relies on that.
    for (int i = 0; i < int(m_contas.size()); ++i)
        m_porEscrituracao[m_contas[size_t(i)].escrituracao.trimmed()].push_back(i);
    m_carregado = true;
}

const ContaTCE* PlanoContasTCE::Conta(const QString& conta) const
{
    // lower_bound gives the first account not below the code. It counts only when its code is
    // equal; otherwise the result is null.
    const auto it = std::lower_bound(m_contas.begin(), m_contas.end(), conta,
                                     [](const ContaTCE& c, const QString& v) { return c.conta < v; });
    return it != m_contas.end() && it->conta == conta ? &*it : nullptr;
}

const ContaTCE* PlanoContasTCE::PrimeiraComPrefixo(const QString& prefixo, const QString& escrituracao) const
{
    const auto tipo = m_porEscrituracao.constFind(escrituracao.trimmed());
    if (tipo == m_porEscrituracao.cend())
        return nullptr;
    const std::vector<int>& indices = tipo.value();
    // The first account of the kind not below the prefix is the only candidate that can start with
    // it. With that kind's accounts 1111, 1121 and 1211, prefix 112 lands on 1121 and returns it.
    // Prefix 113 lands on 1211, which does not start with 113, so the result is null.
    const auto it = std::lower_bound(indices.begin(), indices.end(), prefixo,
                                     [this](int i, const QString& v) { return m_contas[size_t(i)].conta < v; });
    if (it == indices.end() || !m_contas[size_t(*it)].conta.startsWith(prefixo))
        return nullptr;
    return &m_contas[size_t(*it)];
}

// ------------------------------------------------------------ the passes

const QStringList& LegendasRelacionamento()
{
    static const QStringList legendas = {
        QStringLiteral("Contas com o Mesmo Código"),      QStringLiteral("Contas Iguais Até o 5º Nível"),
        QStringLiteral("Contas Iguais Até o 4º Nível"),   QStringLiteral("Contas Iguais Até o 3º Nível"),
        QStringLiteral("Contas Iguais Até o 2º Nível"),
    };
    return legendas;
}

QStringList PassosRelacionamento(const QList<LinhaPlano>& linhas, const PlanoContasTCE& plano,
                                 const std::function<void(int, int, int)>& progresso)
{
    // One empty slot per row keeps the result aligned with linhas by index.
    QStringList novos;
    novos.reserve(linhas.size());
    for (int i = 0; i < linhas.size(); ++i)
        novos << QString();
    const int total = int(linhas.size());
    for (int passo = 0; passo < 5; ++passo) {
        for (int i = 0; i < total; ++i) {
            // Progress is reported before the skip checks, so every row of every pass is counted,
            // whether related or not.
            if (progresso)
                progresso(passo, i, total);
            const LinhaPlano& l = linhas[i];
            // A row that already has a code, or got one in an earlier pass, is never overwritten.
            // Because the passes go from the exact code to ever shorter prefixes, each row keeps
            // its closest match.
            if (!semRelacao(l.codigoTce) || !novos[i].isEmpty())
                continue;
            const ContaTCE* c = nullptr;
            if (passo == 0) {
                // The exact match of pass 1. The kind is compared here because Conta ignores it.
                c = plano.Conta(l.balco);
                if (c && !MesmaEscrituracao(l.escrituracao, c->escrituracao))
                    c = nullptr;
            } else {
                // A code shorter than the prefix is its own prefix.
                const QString prefixo = l.balco.left(Prefixos[passo - 1]);
                // Pass 2 uses Prefixos[0] and pass 5 uses Prefixos[3]. For example, BALCO 1121101
                // in pass 3 looks up 1121. An empty BALCO gives an empty prefix, so no lookup is
                // made.
                if (!prefixo.isEmpty())
                    c = plano.PrimeiraComPrefixo(prefixo, l.escrituracao);
            }
            // An account with an empty CONTA is never used, e.g. one matched exactly by an empty
            // BALCO in pass 1.
            if (c && !c->conta.isEmpty())
                novos[i] = c->conta;
        }
    }
    return novos;
}

// ------------------------------------------------------------ RelacionamentoPlano

RelacionamentoPlano::RelacionamentoPlano(Conexao& conexao)
    : dspCONPLA_VURN(conexao.banco())
    , m_conexao(conexao)
{
    dspCONPLA_VURN.SetCommandText(QStringLiteral("SELECT\n"
                                                 "  CONPLA_TCE.CODIGO_TCE,\n"
                                                 "  CONPLA_TCE.BALCO,\n"
                                                 "  CONPLA_TCE.TITCO,\n"
                                                 "  CONPLA_TCE.D_C,\n"
                                                 "  CONPLA_TCE.ESCRITURACAO,\n"
                                                 "  CONPLA_TCE.TIPO,\n"
                                                 "  CONPLA_TCE.GRUPO\n"
                                                 "FROM CONPLA_TCE\n"
                                                 "ORDER BY CONPLA_TCE.BALCO"));
    // Written-back rows are located in CONPLA_TCE by their key alone.
    PreparaLista(cdsCONPLA_VURN, QStringLiteral("cdsCONPLA_VURN"), dspCONPLA_VURN, UpdateMode::WhereKeyOnly,
                 QStringLiteral("CONPLA_TCE"), m_conexao);
    // BALCO is declared as that key, used both to find and to update the row.
    cdsCONPLA_VURN.AddField(CampoBalco, FieldType::String, 21).SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
}

RelacionamentoPlano::~RelacionamentoPlano() = default;

void RelacionamentoPlano::Abre()
{
    cdsCONPLA_VURN.Close();
    cdsCONPLA_VURN.Open();
    // Every listed column becomes read-only, leaving CODIGO_TCE as the one to edit. FindField
    // skips any column the query did not return.
    for (const char* nome : {"BALCO", "TITCO", "D_C", "ESCRITURACAO", "TIPO", "GRUPO"})
        if (Field* f = cdsCONPLA_VURN.FindField(QLatin1String(nome)))
            f->SetReadOnly(true);
}

bool RelacionamentoPlano::CarregaPlano()
{
    // A missing file leaves the chart read before in place.
    if (plano.Carrega())
        return true;
    Mensagens::texto(TituloCadastro, MensagemPlanoAusente);
    return false;
}

void RelacionamentoPlano::MostraSoSemRelacao(bool so)
{
    if (so) {
        Field* codigo = &cdsCONPLA_VURN.FieldByName(CampoCodigo);
        // The filter reads the captured field for the row being tested. Rows pass when CODIGO_TCE
        // is null or an empty string.
        cdsCONPLA_VURN.SetFilter([codigo](ClientDataSet&) {
            const QVariant v = codigo->Value();
            return v.isNull() || v.toString().isEmpty();
        });
        cdsCONPLA_VURN.SetFiltered(true);
        cdsCONPLA_VURN.Refilter();
    } else {
        cdsCONPLA_VURN.SetFiltered(false);
    }
    cdsCONPLA_VURN.First();
}

bool RelacionamentoPlano::Relaciona(const QString& conta, const QString& escrituracaoTce)
{
    // A closed or empty data set gives nothing to relate, and no message is shown.
    if (!cdsCONPLA_VURN.Active() || cdsCONPLA_VURN.IsEmpty())
        return false;
    if (!MesmaEscrituracao(cdsCONPLA_VURN.FieldByName(CampoEscrituracao).AsString(), escrituracaoTce)) {
        Mensagens::informa(Atencao, QStringLiteral("As Contas Relacionadas tem que ser de mesma Escrituração!"));
        return false;
    }
    // Edit and Post only change the data set's pending changes; the database is written by Salva.
    cdsCONPLA_VURN.Edit();
    cdsCONPLA_VURN.FieldByName(CampoCodigo).SetAsString(conta);
    cdsCONPLA_VURN.Post();
    return true;
}

int RelacionamentoPlano::ExecutaAutomatico(const std::function<void(int, int, int)>& progresso,
                                           const std::function<void()>& aoTerminarPassos)
{
    // The result is not checked. Without the file the message is shown and the passes run against
    // whatever chart was read before, possibly none, relating nothing.
    CarregaPlano();
    ClientDataSet& cds = cdsCONPLA_VURN;
    cds.CheckBrowseMode();
    int relacionadas = 0;
    {
        ControlesParados parados(cds);
        Field& balco = cds.FieldByName(CampoBalco);
        Field& codigo = cds.FieldByName(CampoCodigo);
        Field& escrituracao = cds.FieldByName(CampoEscrituracao);

        // The rows shown (all, or only the unrelated ones).
        QList<LinhaPlano> linhas;
        linhas.reserve(cds.RecordCount());
        // Only the rows passing the current filter are read.
        for (cds.First(); !cds.Eof(); cds.Next())
            linhas.append({balco.AsString(), codigo.AsString(), escrituracao.AsString()});
        const QStringList novos = PassosRelacionamento(linhas, plano, progresso);
        // Codes are keyed by BALCO because the rows are revisited unfiltered, where their
        // positions differ from those in linhas.
        QHash<QString, QString> porBalco;
        for (int i = 0; i < linhas.size(); ++i)
            if (!novos[i].isEmpty())
                porBalco.insert(linhas[i].balco, novos[i]);

        // Written over the whole list, so that a row that leaves the filter
        // when related takes no other row with it.
        const bool filtrado = cds.Filtered();
        cds.SetFiltered(false);
        // The walk stops once as many rows have been written as there are codes.
        for (cds.First(); !cds.Eof() && relacionadas < porBalco.size(); cds.Next()) {
            const auto it = porBalco.constFind(balco.AsString());
            if (it == porBalco.cend())
                continue;
            cds.Edit();
            codigo.SetAsString(it.value());
            cds.Post();
            ++relacionadas;
        }
        cds.SetFiltered(filtrado);
        cds.First();
    }
    if (aoTerminarPassos)
        aoTerminarPassos();
    // The save is made without Salva's own message. Both boxes appear only when the save commits.
    if (Salva(false)) {
        Mensagens::informa(Atencao, QStringLiteral("Relacionamento Automático Efetuado Com Sucesso!"));
        Mensagens::informa(Atencao, QStringLiteral("Alteração Salva Com Sucesso!"));
    }
    return relacionadas;
}

bool RelacionamentoPlano::Salva(bool avisa)
{
    const ResultadoSalva r = SalvaAlteracoes(cdsCONPLA_VURN, m_conexao, CampoBalco);
    if (cdsCONPLA_VURN.Active())
        cdsCONPLA_VURN.First();
    if (r.salvo && avisa)
        Mensagens::informa(Atencao, QStringLiteral("Alteração Salva Com Sucesso!"));
    return r.salvo;
}

void RelacionamentoPlano::Descarta()
{
    DescartaAlteracoes(cdsCONPLA_VURN);
}

bool RelacionamentoPlano::CodigoValido(const QString& codigo) const
{
    if (codigo.isEmpty())
        return false;
    // Before the chart is read, any non-empty code counts as valid.
    return !plano.Carregado() || plano.Conta(codigo);
}

QString RelacionamentoPlano::Rodape(const QString& codigo) const
{
    const ContaTCE* c = plano.Conta(codigo);
    // The text is 17 spaces, the code, two spaces and the description. An unknown code still gives
    // the padding and the code, with no description.
    return QString(17, QLatin1Char(' ')) + codigo + QStringLiteral("  ") + (c ? c->descricao : QString());
}

} // namespace vivez
